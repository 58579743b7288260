/*
 * A modal dialog that lists drawings to attach and shows a picture and a table of details for the
 * current one. The list rows and m_items stand in the same order, so a row number is also the
 * index of its item, and a change to one must be matched in the other. A change of row runs
 * selectionChanged, which tells the delegate and then redraws picture and details. addFile puts
 * the delegate's new items in front and takes the same path by a direct call. After
 * showModalWindow returns, selectedItem gives the choice.
 */
#include <korvel/ui/AttachController.h>

#include "core/Breaches.h"
#include "core/Frontend.h"

#include <korvel/Attach.h>
#include <korvel/ui/Conversions.h>
#include <korvel/ui/Workspace.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kListWidth = 170;
constexpr QSize kPreviewSize(400, 300);
constexpr int kDetailRowsShown = 7;
constexpr int kRowPadding = 6;
constexpr int kColumnSpacing = 14;
// The last enumerator counts the columns before it, so it must stay last.
enum DetailColumn : int { kNameColumn, kValueColumn, kDetailColumns };

// A tool tip would take markup in a file's name at its word.
QString plainToolTip(const QString& text)
{
    // Escaping turns ampersands and angle brackets into entities, so a name is shown letter for
    // letter. The pre style keeps runs of spaces and stops the tip from wrapping.
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QSize rowSize(const QWidget& view)
{
    // Callers need only the height, so the width stays 0. A font 16 pixels high gives a row of 16
    // + 6 = 22.
    return {0, view.fontMetrics().height() + kRowPadding};
}

// The row has no owner yet; the caller must add it to a list, which then owns it. `list` is used
// for its font alone.
QListWidgetItem* newRow(const KvOCXrefItem& item, const QWidget& list)
{
    auto* row = new QListWidgetItem(item.name);
    row->setSizeHint(rowSize(list));
    row->setToolTip(plainToolTip(item.name));
    return row;
}

} // namespace

KvOCAttachController::KvOCAttachController(KvOCXrefItems items, const KvOCXrefItems& selectedItems, FileType)
    : QDialog(static_cast<QWidget*>(korvel::frontend().mainWindow())),
      m_items(std::move(items)),
      m_list(new QListWidget(this)),
      m_addButton(new QPushButton(tr("Add File…"), this)),
      m_preview(new QLabel(this)),
      m_details(new QTreeWidget(this)),
      m_optionArea(new QVBoxLayout),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName("attach");
    setWindowTitle(tr("Attach External Reference"));
    layOut();

    for (const auto& item : m_items)
        m_list->addItem(newRow(*item, *m_list));
    // Items are matched by pointer, not by name, and the first match in list order wins: with
    // items A, B, C and a selection of C and B, the row is 1. Without a match the first row is
    // chosen, which in an empty list leaves no current row.
    const auto selected = std::ranges::find_first_of(m_items, selectedItems);
    m_list->setCurrentRow(selected == m_items.end() ? 0 : static_cast<int>(selected - m_items.begin()));
    showPreview();
    reloadDetails();

    // Connected only now, so that filling the list above does not reach the delegate. That is why
    // picture and details were filled by direct calls.
    connect(m_list, &QListWidget::currentRowChanged, this, &KvOCAttachController::selectionChanged);
    connect(m_addButton, &QPushButton::clicked, this, &KvOCAttachController::addFile);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

KvOCAttachController::~KvOCAttachController()
{
    // The list is a child widget and is destroyed by the base class, after m_items is gone. A
    // change of row while its items go must no longer reach selectionChanged.
    m_list->disconnect(this);
    // Takes the option view out of the dialog, which would otherwise delete it as a child.
    setOptionView(nullptr);
}

void KvOCAttachController::layOut()
{
    m_list->setObjectName("xrefItems");
    m_list->setAccessibleName(tr("Drawings"));
    m_list->setFixedWidth(kListWidth);
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_addButton->setObjectName("addFile");
    // Otherwise this button would become the default while it has the focus, and Enter would open
    // the file chooser instead of accepting the dialog.
    m_addButton->setAutoDefault(false);

    m_preview->setObjectName("preview");
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setBackgroundRole(QPalette::Base);
    m_preview->setForegroundRole(QPalette::PlaceholderText);
    m_preview->setAutoFillBackground(true);
    m_preview->setAlignment(Qt::AlignCenter);
    // The frame takes its width on both sides: with a frame of 1 the label is at least 402 by 302,
    // which leaves the full 400 by 300 for the picture.
    m_preview->setMinimumSize(kPreviewSize + 2 * QSize(m_preview->frameWidth(), m_preview->frameWidth()));

    m_details->setObjectName("details");
    m_details->setColumnCount(kDetailColumns);
    m_details->setHeaderHidden(true);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_details->setIndentation(kColumnSpacing);
    m_details->setTextElideMode(Qt::ElideMiddle);
    m_details->setSelectionMode(QAbstractItemView::NoSelection);
    m_details->setFocusPolicy(Qt::NoFocus);
    // Room for seven rows and the frame above and below: rows of 22 and a frame of 1 give 156.
    // Further rows are reached by scrolling.
    m_details->setFixedHeight(kDetailRowsShown * rowSize(*m_details).height() + 2 * m_details->frameWidth());

    auto* files = new QVBoxLayout;
    files->addWidget(m_list);
    files->addWidget(m_addButton);
    auto* entry = new QVBoxLayout;
    entry->addWidget(m_preview, 1);
    entry->addWidget(m_details);
    // Three columns side by side, of which only the middle one stretches. The option area stays
    // empty until setOptionView fills it.
    auto* columns = new QHBoxLayout;
    columns->addLayout(files);
    columns->addLayout(entry, 1);
    columns->addLayout(m_optionArea);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addWidget(m_buttons);

    // A nested layout without a spacing of its own takes its parent's. The style's spacing is read
    // and fixed on these two first, so that widening `all` reaches the gaps between the columns
    // but not those inside the two.
    const int spacing = all->spacing();
    for (QVBoxLayout* column : {files, entry})
        column->setSpacing(spacing);
    all->setSpacing(kColumnSpacing);
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

void KvOCAttachController::setOptionView(QWidget* view)
{
    // The former view is only detached, not deleted; it is then without a parent and hidden.
    if (m_optionView)
        m_optionView->setParent(nullptr);
    m_optionView = view;
    if (!view)
        return;
    m_optionArea->addWidget(view);

    // The options came last, but belong before the buttons.
    QWidgetList order{m_addButton};
    // The focus chain is a ring, so each walk ends when it comes back to the dialog. The widgets
    // are collected before any is relinked, because setTabOrder changes the ring being walked.
    // With fields A and B in the view, the order becomes Add File, A, B and then the dialog's
    // buttons.
    for (const QWidget* part : {static_cast<QWidget*>(view), static_cast<QWidget*>(m_buttons)})
        for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain())
            if (part->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
                order.append(next);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void KvOCAttachController::setCanAddFiles(bool canAdd)
{
    m_addButton->setEnabled(canAdd);
}

int KvOCAttachController::showModalWindow()
{
    // Gives the list the focus at the start, so that the arrow keys change the drawing at once.
    // Any result but Accepted, such as that of Escape, counts as cancel.
    m_list->setFocus();
    return exec() == Accepted ? kAnswerOk : kAnswerCancel;
}

std::shared_ptr<KvOCXrefItem> KvOCAttachController::selectedItem() const
{
    // The row is -1 when nothing is current, as in an empty list, and the answer is then null;
    // callers must test for it.
    const int row = m_list->currentRow();
    return row < 0 ? nullptr : m_items[static_cast<std::size_t>(row)];
}

void KvOCAttachController::selectionChanged()
{
    // The delegate hears first, so that whatever it changes in the item already shows in the
    // picture and details. Without a current item it is not told, but both displays are still
    // reset.
    if (const auto item = selectedItem(); item && m_delegate)
        korvel::callModule("the attach delegate", [&] { m_delegate->xrefItemSelectionDidChange({item}); });
    showPreview();
    reloadDetails();
}

void KvOCAttachController::showPreview()
{
    // Stays null when there is no item or its image() gives none. The text then replaces the
    // former picture.
    QPixmap picture;
    if (const auto item = selectedItem())
        korvel::callModule("an attach entry", [&] { picture = item->image(); });
    if (picture.isNull())
        m_preview->setText(tr("No preview"));
    else
        m_preview->setPixmap(picture);
}

void KvOCAttachController::reloadDetails()
{
    m_details->clear();
    const auto item = selectedItem();
    // OK can be pressed only while there is an item to attach.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(item != nullptr);
    if (!item)
        return;

    QFont heading = m_details->font();
    heading.setBold(true);
    QTreeWidgetItem* group = nullptr;
    for (const KvOCXrefItem::Detail& detail : item->detailsTreeNodes) {
        // Only neighbours share a heading: details of groups A, A, B, A give the headings A, B and
        // A again.
        if (!group || group->text(kNameColumn) != detail.groupName) {
            group = new QTreeWidgetItem(m_details, {detail.groupName});
            group->setFont(kNameColumn, heading);
            // Set on the value column, the hint gives the row its height but leaves the name
            // column to be measured by its text below.
            group->setSizeHint(kValueColumn, rowSize(*m_details));
        }
        auto* row = new QTreeWidgetItem(group, {detail.name, detail.value});
        row->setSizeHint(kValueColumn, rowSize(*m_details));
        row->setToolTip(kValueColumn, plainToolTip(detail.value));
    }
    // Groups start collapsed, and the person cannot open them here. They must be open before the
    // column is measured, since only rows that are laid out count.
    m_details->expandAll();
    m_details->resizeColumnToContents(kNameColumn);
    // Leaves a gap before the values: names measured at 80 get a column of 94.
    m_details->setColumnWidth(kNameColumn, m_details->columnWidth(kNameColumn) + kColumnSpacing);
}

void KvOCAttachController::addFile()
{
    const QString path = KvOCOpenFileDialog::selectSingleFile(tr("Select Reference File"), tr("Drawing"), "dwg",
                                                              wcharToNSString(lduLastXrefDir.GetDir()));
    // Stays empty when the chooser is cancelled or there is no delegate; the dialog is then left
    // as it was.
    KvOCXrefItems added;
    if (!path.isEmpty() && m_delegate)
        korvel::callModule("the attach delegate", [&] { added = m_delegate->newFilesWillBeAdded({path}, m_items); });
    if (added.empty())
        return;

    {
        // Between the first insertion and the last, row numbers and item indexes differ, and a
        // signal then would make selectedItem answer the wrong item. The call to selectionChanged
        // below makes up for the signals held back.
        const QSignalBlocker untilRowsAndItemsAgree(m_list);
        m_items.insert(m_items.begin(), added.begin(), added.end());
        // Keeps the order of `added`: X and Y put before A and B give X, Y, A, B in the list as in
        // m_items.
        for (int row = 0; const auto& item : added)
            m_list->insertItem(row++, newRow(*item, *m_list));
        m_list->setCurrentRow(0);
    }
    m_list->setFocus();
    selectionChanged();
}

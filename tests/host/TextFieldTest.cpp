/*
 * Drives a KvOCUiTextField with simulated keys, focus changes and clipboard text, and checks when
 * it commits, how it shows a refused text and how its height follows its content. The fixture
 * shows it in an active window above a second field, which serves to take the focus away, while a
 * signal spy counts the commits.
 */
#include <korvel/ui/TextField.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class NoDigits : public KvFormatter {
public:
    QString stringForObjectValue(const QVariant& object) const override { return object.toString(); }

    // A refusal fills only the description and leaves the object untouched, so the caller must
    // pass a valid description pointer.
    bool getObjectValue(QVariant& object, const QString& text, QString* description) const override
    {
        if (std::ranges::any_of(text, [](QChar character) { return character.isDigit(); })) {
            *description = "No <b>digits</b>.";
            return false;
        }
        object = text;
        return true;
    }
};

class TextField : public testing::Test {
protected:
    TextField()
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(&field);
        column->addWidget(&other);
        // Takes up the spare height, so that the field's height follows its text and not the
        // window's 400 pixels.
        column->addStretch();
        field.setFormatter(std::make_unique<NoDigits>());
        field.setText("old");
        window.resize(200, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void type(const QString& text)
    {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    // Declared before the fields, which the layout makes its children: members are destroyed in
    // reverse order, so the fields are gone before the window would delete them.
    QWidget window;
    KvOCUiTextField field;
    KvOCUiTextField other;
    QSignalSpy commits{&field, &KvOCUiTextField::committed};
};

} // namespace

TEST_F(TextField, CommitsOnlyWhenThePersonEndsAnEdit)
{
    const struct {
        const char* when;
        const char* typed;
        std::function<void()> end;
        const char* shown;
        int commits;
    } cases[] = {
        {"Return", "new", [&] { QTest::keyClick(&field, Qt::Key_Return); }, "new", 1},
        {"focus moves on", "new", [&] { other.setFocus(); }, "new", 1},
        {"same text", "old", [&] { QTest::keyClick(&field, Qt::Key_Return); }, "old", 0},
        {"Escape", "new", [&] { QTest::keyClick(&field, Qt::Key_Escape); }, "old", 0},
        {"value replaced", "new", [&] { field.setText("old"); }, "old", 0},
        {"hidden", "new", [&] { field.hide(); }, "old", 0},
        {"disabled", "new", [&] { field.setEnabled(false); }, "old", 0},
    };
    for (const auto& c : cases) {
        field.show();
        field.setEnabled(true);
        field.setText("old");
        commits.clear();

        type(c.typed);
        c.end();
        // Moves the focus away after every ending, so an edit that was only seemingly dropped
        // would commit here, and Return followed by this must still count once.
        other.setFocus();
        EXPECT_EQ(field.text().toStdString(), c.shown) << c.when;
        EXPECT_EQ(commits.size(), c.commits) << c.when;
    }
}

TEST_F(TextField, ShowsARefusalUntilTheTextChanges)
{
    const int plainHeight = field.height();
    type("r2");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.refusal(), "No <b>digits</b>.");
    EXPECT_EQ(field.text(), "r2");
    EXPECT_GT(field.height(), plainHeight);
    EXPECT_TRUE(commits.isEmpty());

    // Leaves "r", and the refusal goes at once, without another attempt to commit.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_TRUE(field.refusal().isEmpty());
    EXPECT_EQ(field.height(), plainHeight);
}

TEST_F(TextField, GrowsToShowALongTextAndTakesItLiterally)
{
    const int oneLine = field.height();
    // The run of 120 letters offers no place to break between words, and the no-break space must
    // come back unchanged.
    const QString text = "<b>a\u00a0b</b>" + QString(120, u'w');
    field.setText(text);
    EXPECT_GT(field.height(), 3 * oneLine);
    EXPECT_GE(field.viewport()->height(), field.document()->size().height());

    field.setFocus();
    field.moveCursor(QTextCursor::End);
    // The line end at the close of the pasted text must be dropped.
    QApplication::clipboard()->setText(".dwg\r\n");
    field.paste();
    EXPECT_EQ(field.text(), text + ".dwg");

    field.setText("short");
    EXPECT_EQ(field.height(), oneLine);
}

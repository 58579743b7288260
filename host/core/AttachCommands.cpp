// The commands that attach files: choosing them, the prompts for their placement, and saying what was left out.
#include "core/Attaching.h"
#include "core/BlockedFiles.h"
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"

#include <korvel/Attach.h>

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <deque>

namespace korvel {
namespace {

using Numbers = std::vector<double>;

// One part of an attachment's placement, as the command line asks for it.
struct Question {
    const wchar_t* subject;
    // Said when take() refuses an answer, before the same question is put again.
    const wchar_t* hint;
    // The numbers that the prompt shows in angle brackets, and that an empty answer keeps.
    Numbers (*current)(const NewAttachment&);
    // False when the numbers will not do.
    bool (*take)(NewAttachment&, const Numbers&);
};

constexpr Question kPoint{
    L"Insertion point", L"Type a point as X,Y or X,Y,Z.",
    [](const NewAttachment& attachment) { return Numbers(attachment.at.begin(), attachment.at.end()); },
    [](NewAttachment& attachment, const Numbers& point) {
        if (point.size() != 2 && point.size() != 3)
            return false;
        // Two numbers overwrite X and Y only: 3,4 typed over 0,0,5 gives 3,4,5.
        std::ranges::copy(point, attachment.at.begin());
        return true;
    }};

constexpr Question kScale{L"Scale", L"Type one scale, or three as X,Y,Z. None can be zero.",
                          [](const NewAttachment& attachment) {
                              const auto [x, y, z] = attachment.scale;
                              // A uniform scale is shown as one number, so 2,2,2 reads as 2, while
                              // 1,2,1 is shown in full.
                              return x == y && x == z ? Numbers{x} : Numbers{x, y, z};
                          },
                          [](NewAttachment& attachment, const Numbers& scale) {
                              // Numbers that could not be read arrive as an empty list, which the
                              // size test refuses.
                              if ((scale.size() != 1 && scale.size() != 3) || std::ranges::count(scale, 0.0) > 0)
                                  return false;
                              // Serves both lengths: with one number the middle index is 1 / 2 =
                              // 0, so 2 becomes 2,2,2; with three it is 3 / 2 = 1, the Y scale.
                              attachment.scale = {scale.front(), scale[scale.size() / 2], scale.back()};
                              return true;
                          }};

constexpr Question kRotation{L"Rotation", L"Type an angle in degrees.",
                             [](const NewAttachment& attachment) { return Numbers{attachment.rotation}; },
                             [](NewAttachment& attachment, const Numbers& angle) {
                                 if (angle.size() != 1)
                                     return false;
                                 attachment.rotation = angle.front();
                                 return true;
                             }};

// Empty unless every piece is a number, and small enough to stay finite in any unit.
Numbers numbersIn(const KvString& answer)
{
    constexpr double kLargest = 1e100;
    Numbers numbers;
    // An empty piece is no number, so 1,,2 is refused as a whole.
    for (const QString& piece : toQt(answer).split(',')) {
        bool isNumber = false;
        numbers.push_back(piece.toDouble(&isNumber));
        if (!isNumber || !(std::abs(numbers.back()) <= kLargest))
            return {};
    }
    return numbers;
}

// Writes the fewest digits that read back as the same double, parted by commas, so that what a
// prompt shows can be typed back as an answer.
KvString textOf(const Numbers& numbers)
{
    QStringList pieces;
    for (const double number : numbers)
        pieces << QString::number(number, 'g', QLocale::FloatingPointShortest);
    return pieces.join(',').toStdWString();
}

// The files of one command on their way into the drawing. Nothing changes until the last question is answered;
// meanwhile the waiting prompt owns the batch.
class Batch : public std::enable_shared_from_this<Batch> {
public:
    // Decides whether refusals also appear in a message box, and which function puts a question
    // for the first time.
    enum class Origin { kDialog, kCommandLine };

    explicit Batch(Origin origin) : m_origin(origin) {}

    // Takes the attachment in with its questions, or notes why it was refused and drops both.
    // Questions are asked in the order added, all of one attachment's before the next one's.
    void add(NewAttachment attachment, const std::vector<const Question*>& questions = {})
    {
        if (const KvString reason = examine(attachment); !reason.empty()) {
            m_refusals << toQt(inQuotes(attachment.file) + L" was not attached: " + reason + L".");
            return;
        }
        // The attachment is not in the list yet, so the list's size is the index that it is about
        // to get. Refused attachments take no index.
        for (const Question* question : questions)
            m_questions.emplace_back(m_attachments.size(), question);
        m_attachments.push_back(std::move(attachment));
    }

    // False when there is nothing to attach.
    bool start()
    {
        // All refusals are told together, before the first question is put.
        if (const KvString refusals = m_refusals.join('\n').toStdWString(); !refusals.empty()) {
            say(refusals);
            if (m_origin == Origin::kDialog)
                VnHostMessageBox::simple(refusals, VnHostMessageBox::kWarningIcon, nullptr);
        }
        proceed();
        // True says that something was accepted, not that it is in the drawing: with questions
        // left, attaching waits for the last answer.
        return !m_attachments.empty();
    }

private:
    // Puts the question at the front of the queue, or attaches everything once the queue is empty.
    // take() calls it again after each answer, so the two alternate until then.
    void proceed(bool insist = false)
    {
        if (m_questions.empty())
            return attach(m_attachments);

        const auto [index, question] = m_questions.front();
        const NewAttachment& attachment = m_attachments[index];
        const KvString prompt = KvString(question->subject) + L" of " + inQuotes(attachment.name) + L" <" +
                                textOf(question->current(attachment)) + L">: ";
        const auto pose = insist || m_origin == Origin::kDialog ? ask : askOptional;
        // The call-back's shared pointer keeps the batch alive after the function that made it has
        // returned. It requires that a batch be made with std::make_shared, as all are here.
        pose(prompt, Answer::kWord, [self = shared_from_this()](const KvString& answer) { self->take(answer); });
    }

    void take(const KvString& answer)
    {
        const auto [index, question] = m_questions.front();
        // An empty answer accepts the value shown. A refused one leaves the attachment as it was,
        // since each question checks the numbers before it stores them.
        const bool taken = answer.empty() || question->take(m_attachments[index], numbersIn(answer));
        if (taken)
            m_questions.pop_front();
        else
            say(question->hint);
        // After a refusal the same question is still at the front, and is now put with ask
        // whatever the origin.
        proceed(!taken);
    }

    Origin m_origin;
    std::vector<NewAttachment> m_attachments;
    std::deque<std::pair<std::size_t, const Question*>> m_questions; // Each with its attachment's index.
    QStringList m_refusals;
};

void askForBlocked(std::vector<KvString> files)
{
    // Only the blocked files are asked about; with none, the person is not troubled.
    std::erase_if(files, [](const KvString& file) { return checkReadable(file) != Korv::kFileBlocked; });
    if (files.empty())
        return;
    // A granted folder stays granted, and other references in it are found now, even if nothing gets attached.
    if (const auto folders = requestAccess(std::move(files)); folders && !folders->empty())
        keepWorkDone();
}

// The file given, or else those that the person chooses.
std::vector<KvString> filesToAttach(const KvString& given, const KvString& description, const KvString& extensions)
{
    const KvString& lastFolder = lduLastXrefDir.GetDir();
    // With no file given this holds one empty string, which the choice below replaces.
    std::vector<KvString> files{given};
    if (given.empty())
        files = frontend().chooseFiles({.title = L"Select Reference File",
                                        .description = description,
                                        .extensions = extensions,
                                        .initialPath = lastFolder.empty() ? currentFolder() : lastFolder,
                                        .several = true});
    // The command is abandoned here, and callers get an empty list, which they must accept.
    if (files.empty())
        abandonCommand();
    for (KvString& file : files) {
        // Relative paths are resolved first, so that the remembered folder, the access request and
        // the caller all get full paths.
        file = fullPath(file, currentFolder());
        lduLastXrefDir.SetDir(file);
    }
    askForBlocked(files);
    return files;
}

void showAttachDialog(const std::vector<KvString>& drawings)
{
    if (drawings.empty())
        return;
    // The dialog is looked up by name when needed, so the host can run without that module. The
    // cast holds only while the exported function keeps the signature of KvXAttachUIFunction.
    if (void* symbol = kvrxDynamicLinker()->getSymbolAddress(L"KvXref", L"XAttachUI"))
        reinterpret_cast<KvXAttachUIFunction>(symbol)({drawings.begin(), drawings.end()});
    else
        failCommand(L"Drawings cannot be attached: the module KvXref is not loaded.");
}

void attachAnyFiles(KvDbDatabase& host, const KvString& given)
{
    const KvString extensions = L"dwg;pdf;dwf;dwfx;dgn;" + VnHostImageAppServices().fileExtensions(0);
    const auto batch = std::make_shared<Batch>(Batch::Origin::kDialog);
    std::vector<KvString> drawings;
    const std::vector<KvString> files = filesToAttach(given, L"Drawings, images and underlays", extensions);
    for (const KvString& file : files) {
        NewAttachment attachment = defaultAttachment(host, file);
        attachment.kind = kindOfFile(file);
        // Files with a kind join the batch at their default placement, with no questions; those
        // without one are left for the drawings' dialog.
        if (attachment.kind)
            batch->add(std::move(attachment));
        else
            drawings.push_back(file);
    }
    // Without questions, start() has already attached the batch when it answers. The command fails
    // only when files were chosen, all were refused and no drawing is left for the dialog; an
    // empty choice was abandoned earlier.
    if (batch->start())
        keepWorkDone();
    else if (!files.empty() && drawings.empty())
        failCommand();
    showAttachDialog(drawings);
}

void attachFromCommandLine(KvDbDatabase& host, const KvString& path)
{
    if (path.empty())
        return abandonCommand();
    NewAttachment attachment = defaultAttachment(host, path);
    // Access is asked for before add(), so that the file is examined after any grant.
    askForBlocked({attachment.file});
    const auto batch = std::make_shared<Batch>(Batch::Origin::kCommandLine);
    batch->add(std::move(attachment), {&kPoint, &kScale, &kRotation});
    if (!batch->start())
        failCommand();
}

// The target database must not be null, as its folder resolves a relative path; the caller checks
// it with isOpenDrawing(). Without keepPath no path is kept, whatever relativePath says.
NewAttachment attachmentFor(const KorvXrefAttach& request)
{
    const PathType keptAs = request.relativePath ? PathType::kRelative : PathType::kFull;
    return {.host = request.targetDatabase,
            .file = fullPath(request.path, request.targetDatabase->imp().folder),
            .name = request.blockName,
            .pathType = request.keepPath ? keptAs : PathType::kNone,
            .overlay = request.overlay,
            .geolocated = request.geolocation,
            .at = request.insertionPoint,
            .scale = request.scale,
            .rotation = request.rotation,
            .unitFactor = request.unitFactor};
}

std::vector<const Question*> questionsFor(const KorvXrefAttach& request)
{
    std::vector<const Question*> questions;
    // Geolocation suppresses all three questions. Otherwise point and rotation on screen, say,
    // give those two, in that order.
    for (const auto& [onScreen, question] : {std::pair(request.pointOnScreen, &kPoint),
                                             {request.scaleOnScreen, &kScale},
                                             {request.rotationOnScreen, &kRotation}})
        if (onScreen && !request.geolocation)
            questions.push_back(question);
    return questions;
}

// Also fails the command when the answer is false, so callers just stop. A database without a
// document does not count as open.
bool isOpenDrawing(const KvDbDatabase* database)
{
    const bool open = database && database->imp().document;
    if (!open)
        failCommand(L"No drawing is open.");
    return open;
}

} // namespace

void addAttachCommands()
{
    addDrawingCommand(L"ATTACH", [](KvApDocument& document) {
        // An empty answer leads to the file dialog. The call-back holds a reference, so the
        // document must outlive the prompt.
        askOptional(L"File to attach: ", Answer::kLine,
                    [&document](const KvString& given) { attachAnyFiles(*document.database(), given); });
    });
}

} // namespace korvel

using namespace korvel;

void applyXrefDialogChanges(const std::list<KvEdXrefDlgHook*>& requests)
{
    const auto batch = std::make_shared<Batch>(Batch::Origin::kDialog);
    for (const KvEdXrefDlgHook* hook : requests)
        if (const auto* request = dynamic_cast<const KorvXrefAttach*>(hook);
            request && isOpenDrawing(request->targetDatabase))
            batch->add(attachmentFor(*request), questionsFor(*request));
    batch->start();
}

// Answers with a path or, when it is left empty, the file dialog; placement is then up to the
// attach dialog.
void InvokeUnderlayXrefAttach()
{
    if (isOpenDrawing(curDwg()))
        askOptional(L"Drawing to attach: ", Answer::kLine,
                    [](const KvString& given) { showAttachDialog(filesToAttach(given, L"Drawing", L"dwg")); });
}

// Unlike the function above, this opens no dialog: an empty path abandons the command, and the
// placement is asked for by prompts.
void InvokeUnderlayXrefAttachCommand()
{
    if (KvDbDatabase* host = curDwg(); isOpenDrawing(host))
        ask(L"Drawing to attach: ", Answer::kLine,
            [host](const KvString& path) { attachFromCommandLine(*host, path); });
}

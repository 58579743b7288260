/*
 * Checks what the operations lean on: the row icons, the lookup of texts, the file choosers and
 * the notice that the drawing context has changed. The tests do not build on one another, but the
 * icon holder and the theme outlast a single call, so the icon test follows a fixed order and puts
 * both back at its end.
 */
#include "OperationTest.h"

#include "operations/DrawingContext.h"
#include "operations/FileChoosers.h"
#include "operations/KvXrefResourceManager.h"
#include "operations/LocalStrings.h"

#include <korvel/ui/Stylizer.h>

namespace {

using Resources = OperationTest;

TEST_F(Resources, IconsAreSharedUntilTheThemeChangesAndGoWithTheirHolder)
{
    const XrefIcon root = &KvXrefResourceManager::xrefRootImage;
    EXPECT_TRUE(xrefIcon(root).isNull());

    initResourceManager();
#define EXPECT_ICON(getter, name) EXPECT_FALSE(resourceManager->getter().isNull()) << (name);
    KVXREF_ROW_ICONS(EXPECT_ICON)
    const QIcon light = xrefIcon(root);
    // Neither a second init nor a change of theme replaces the icons: the cache key stays that of
    // the icon handed out before.
    initResourceManager();
    KvOCStylizer::setTheme(KvOCStylizer::Theme::kDark);
    EXPECT_EQ(xrefIcon(root).cacheKey(), light.cacheKey());

    resourceManager->updateResource();
    // The pixels are compared, because a newly made icon has a new cache key even when it looks
    // the same.
    EXPECT_NE(xrefIcon(root).pixmap(16).toImage(), light.pixmap(16).toImage());

    KvOCStylizer::setTheme(KvOCStylizer::Theme::kLight);
    uninitResourceManager();
    EXPECT_TRUE(xrefIcon(root).isNull());
}

TEST_F(Resources, AKeyWithoutATextComesBackAsItsDefaultOrItself)
{
    // A text that is found wins over the default passed with it.
    EXPECT_EQ(GetLocalString("tooltipMissing", "other"), "Missing Reference");
    EXPECT_EQ(ResourceString(L"kUnitsMeters"), L"Metres");
    EXPECT_EQ(GetLocalString("no such key", "default"), "default");
    EXPECT_EQ(GetLocalString("no such key"), "no such key");
    EXPECT_EQ(GetLocalString(L"no such key"), L"no such key");
}

TEST_F(Resources, ChoosersOfferTheirKindAndAnswerNullWhenCancelled)
{
    const struct {
        QString (*choose)(const QString&, const QString&);
        const wchar_t* extension;
    } cases[] = {{SelectSingleDwgFileFromDialog, L"dwg"},
                 {SelectSinglePdfFileFromDialog, L"pdf"},
                 {SelectSingleExcelFileFromDialog, L"xls;xlsx"},
                 {SelectSingleImageFileFromDialog, L"png"}};
    for (const auto& c : cases) {
        // One answer is laid ready for two calls. The first uses it up, so the second finds none
        // and comes back null, as after a cancel.
        frontend.chosenFiles = {{project.path("chosen")}};
        EXPECT_EQ(c.choose(fullPath("start"), "Title"), fullPath("chosen"));
        const korvel::FileRequest request = frontend.fileRequests.back();
        EXPECT_EQ(request.title, L"Title");
        EXPECT_EQ(request.initialPath, project.path("start"));
        EXPECT_NE(request.extensions.find(c.extension), KvString::npos);
        EXPECT_TRUE(c.choose(fullPath("start"), "Title").isNull());
    }

    // Without this module the chooser answers null even though a chosen file is waiting.
    korvel::uninstallModule(L"kvUKTui.bundle");
    frontend.chosenFiles = {{project.path("chosen")}};
    EXPECT_TRUE(SelectSingleImageFileFromDialog({}, {}).isNull());
}

TEST_F(Resources, TheDrawingContextsObserversHearOfAChange)
{
    struct Observer : KvDiReactor {
        void objectChanged(KvDiObservableDynamicObject* object, const wchar_t*, const void*) override
        {
            heard = object;
        }
        KvDiObservableDynamicObject* heard = nullptr;
    } observer;
    auto* context =
        KvDiContext::cast(KvOCDiContextManager::contextManager().contextWithName(L"KvDiDrawingContext")->ptr());
    context->addReactor(&observer);
    updateDrawingContext();
    // The observer lives on this function's stack, so it has to leave the context before the
    // function ends.
    context->removeReactor(&observer);
    EXPECT_EQ(observer.heard, context);
}

} // namespace

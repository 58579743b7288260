// The icons of the tree's rows. One holder lives from the module's load message to its unload message; it loads each
// icon when it is first asked for, and all rows share it.
#pragma once

#include <QIcon>

#include <memory>

// Each icon's getter and its file's name.
#define KVXREF_ROW_ICONS(ICON)                                                                                         \
    ICON(xrefRootImage, "active_file")                                                                                 \
    ICON(dwgXrefImage, "attach")                                                                                       \
    ICON(dwgAttachedXrefImage, "dwg_attached")                                                                         \
    ICON(dwgOverlayXrefImage, "overlay")                                                                               \
    ICON(dwgUnloadedXrefImage, "dwg_unloaded")                                                                         \
    ICON(dwgBrokenXrefImage, "dwg_not_found")                                                                          \
    ICON(dwgDeniedXrefImage, "blocked_attach")                                                                         \
    ICON(dwgUnloadedOverlayXrefImage, "unloaded_overlay")                                                              \
    ICON(dwgReloadingXrefImage, "dwg_need_reloading")                                                                  \
    ICON(dwgComparableXrefImage, "dwg_comparable")                                                                     \
    ICON(dwgInCompareXrefImage, "dwg_incompare")                                                                       \
    ICON(imageXrefImage, "image")                                                                                      \
    ICON(imageAttachedXrefImage, "img_attached")                                                                       \
    ICON(imageUnloadedXrefImage, "img_unloaded")                                                                       \
    ICON(imageDeniedXrefImage, "blocked_image")                                                                        \
    ICON(imageBrokenXrefImage, "img_not_found")                                                                        \
    ICON(sheetXrefImage, "sheet")                                                                                      \
    ICON(namedViewXrefImage, "views")                                                                                  \
    ICON(namedModelViewXrefImage, "show_in_model")                                                                     \
    ICON(namedLayoutViewXrefImage, "sheet")                                                                            \
    ICON(otherFileXrefImage, "library")                                                                                \
    ICON(dwfAttachedXrefImage, "dwf_underlay")                                                                         \
    ICON(dwfUnloadedXrefImage, "dwf_unloaded")                                                                         \
    ICON(dwfDeniedXrefImage, "blocked_dwf")                                                                            \
    ICON(dwfBrokenXrefImage, "dwf_not_found")                                                                          \
    ICON(dgnAttachedXrefImage, "dgn_underlay")                                                                         \
    ICON(dgnUnloadedXrefImage, "dgn_unloaded")                                                                         \
    ICON(dgnDeniedXrefImage, "blocked_dgn")                                                                            \
    ICON(dgnBrokenXrefImage, "dgn_not_found")                                                                          \
    ICON(datalinkAttachedXrefImage, "datalink")                                                                        \
    ICON(datalinkUnloadedXrefImage, "unloaded_datalink")                                                               \
    ICON(datalinkDeniedXrefImage, "blocked_datalink")                                                                  \
    ICON(datalinkBrokenXrefImage, "broken_datalink")                                                                   \
    ICON(pdfAttachedXrefImage, "pdf_underlay")                                                                         \
    ICON(pdfUnloadedXrefImage, "pdf_unloaded")                                                                         \
    ICON(pdfDeniedXrefImage, "blocked_pdf")                                                                            \
    ICON(pdfBrokenXrefImage, "pdf_not_found")                                                                          \
    ICON(folderUnexpandedImage, "folder")                                                                              \
    ICON(folderExpandedImage, "open_folder")                                                                           \
    ICON(fileImage, "active_file")                                                                                     \
    ICON(fileOpenedStatusImage, "file_opened")                                                                         \
    ICON(fileLockedStatusImage, "file_locked")

// The list macro KVXREF_ROW_ICONS is expanded twice in this class, once for the getters and once
// for the members they fill, and a third time in updateResource(). A new row in the list therefore
// gets its getter, its member and its reload together, and none of the three can be forgotten. Two
// rows may name the same image, as xrefRootImage and fileImage do with "active_file"; each still
// has a member of its own and loads it separately.
class KvXrefResourceManager {
public:
// The row dwgXrefImage, "attach" becomes a method dwgXrefImage() that returns
// loaded(m_dwgXrefImage, "attach"). The getter is not const because its first call may fill the
// member. Its signature has to stay the one that XrefIcon describes, or the getters could no
// longer be passed to xrefIcon(). It returns a reference to the member itself, so a caller that
// keeps the reference sees the new image after updateResource(), while a caller that copied the
// icon keeps the old one.
#define KVXREF_GETTER(getter, name)                                                                                    \
    const QIcon& getter()                                                                                              \
    {                                                                                                                  \
        return loaded(m_##getter, name);                                                                               \
    }
    // The getters use members that are declared further down, which works because bodies written
    // inside a class are compiled as if they stood after it.
    KVXREF_ROW_ICONS(KVXREF_GETTER)
#undef KVXREF_GETTER

    // Loads every icon anew, for the theme that is current now.
    void updateResource();

private:
    // Static because it touches only the member handed to it. A null icon is the sole mark of "not
    // loaded yet", so an image that comes back null is looked up again at the next call.
    static const QIcon& loaded(QIcon& held, const char* name);

// The image's name is not used here, but the parameter has to stay, since the list passes two
// arguments to whichever macro it is given.
#define KVXREF_MEMBER(getter, name) QIcon m_##getter;
    // The members start as null icons, so creating the holder reads no image, and loaded() can
    // tell which ones are still to be fetched.
    KVXREF_ROW_ICONS(KVXREF_MEMBER)
#undef KVXREF_MEMBER
};

// Empty before the load message and after the unload message.
extern std::unique_ptr<KvXrefResourceManager> resourceManager;

// Keeps an existing holder, so a repeated call does not throw away the icons loaded so far.
void initResourceManager();
// Destroys the holder together with its icons. A reference obtained from a getter must not be used
// after this, whereas a copy from xrefIcon() stays valid, because QIcon counts the references to
// its shared data. Calling it without a holder does nothing.
void uninitResourceManager();

// Names an icon by its getter, as in xrefIcon(&KvXrefResourceManager::xrefRootImage).
using XrefIcon = const QIcon& (KvXrefResourceManager::*)();
// A null icon for a null getter, and while there is no holder.
QIcon xrefIcon(XrefIcon getter);

// An image of the plug-in's bundle in the current theme, not cached; null when there is none.
QIcon LoadKvXrefImage(const QString& name, const QString& type);

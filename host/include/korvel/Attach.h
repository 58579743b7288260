// The host's side of attaching drawings: the commands, the request that a dialog fills, and what it may ask.
#pragma once

#include <korvel/Database.h>
#include <korvel/StdString.h>

#include <list>

class KvEdXrefDlgHook {
public:
    virtual ~KvEdXrefDlgHook() = default;
};

class KvXrefCmdHandler {
public:
    virtual ~KvXrefCmdHandler() = default;
};

// One reference to attach.
struct KorvXrefAttach : KvEdXrefDlgHook, KvXrefCmdHandler {
    KvDbDatabase* targetDatabase = nullptr;
    bool pointOnScreen = true;
    bool scaleOnScreen = false;
    bool rotationOnScreen = false;
    bool keepPath = true;
    bool newXref = true;
    bool overlay = false;
    bool geolocation = false;
    bool relativePath = false;
    int flags = 0;
    KvPoint3d insertionPoint{0, 0, 0};
    KvPoint3d scale{1, 1, 1};
    double rotation = 0;   // Degrees.
    double unitFactor = 1; // 1 leaves it to the units of the two drawings.
    KvString blockName;
    KvString path;
    KvDbObjectId objectId;
};

// Attaches one reference for each request. It copies them, since the command may go on prompting after it returns.
void applyXrefDialogChanges(const std::list<KvEdXrefDlgHook*>& requests);

// Lets the person choose drawings and hands them to the "XAttachUI" of the service "KvXref".
void InvokeUnderlayXrefAttach();
using KvXAttachUIFunction = void (*)(const CStdContainer<CStdStr<wchar_t>, std::vector>& paths);
// The same on the command line.
void InvokeUnderlayXrefAttachCommand();

// The default reference type: 0 attachment, otherwise overlay.
extern short gXrefType;

struct KvDbUcsPlane {
    double localElevation() const { return elevation; }
    double elevation = 0;
};

// The current plane.
const KvDbUcsPlane& csps();

Korv::ErrorStatus kvdbGetGeoDataObjId(const KvDbDatabase* database, KvDbObjectId& id);
// Where, and how turned and scaled, the source drawing lies in the target.
Korv::ErrorStatus kvdbGetGeoDataTransform(const KvDbDatabase* target, const KvDbDatabase* source, KvPoint3d& point,
                                          double& rotation, double& scale);

class KvDwgFileHandle {
public:
    static constexpr int kReadOnlyMode = 4096;

    // Null, and a status that says why, unless the file is a drawing that may be read. close() frees the handle.
    static KvDwgFileHandle* open(const KvString& path, int mode, void (*progress)(int), Korv::ErrorStatus& status);
    void close();
};

// The internet service. The stand-in only recognises a URL; it fetches nothing.
class CProxyInet {
public:
    static const CProxyInet* GetProxyInet();
    // `localPath` receives the path by which the file is reached.
    bool isUrl(const KvString& path, KvString& localPath) const;
};

// Where a file chooser starts.
class CLastDirUsed {
public:
    void SetDir(const KvString& fileInFolder);
    const KvString& GetDir() const { return m_folder; }

private:
    KvString m_folder;
};

extern CLastDirUsed lduLastXrefDir;

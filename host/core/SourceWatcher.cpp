#include "core/SourceWatcher.h"

#include "core/Application.h"
#include "core/Lasting.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>

namespace korvel {
namespace {

// A drawing, by an id that no later one can have, and how often it has changed.
using Versions = std::vector<std::pair<KvDbObjectId, std::uint64_t>>;

struct Sources {
    Reactors<KvDataLinkFileManagerReactor> reactors;
    QPointer<QFileSystemWatcher> watcher; // A child of the application, made for the first link.
    QHash<QString, KvDbObjectIdArray> linksByFile;
    Versions versions;
};

Sources& sources()
{
    return lasting<Sources>();
}

void onFileChanged(const QString& path)
{
    // A file that is saved by replacing it drops off the watcher's list.
    sources().watcher->removePath(path);
    if (stampOf(path.toStdWString()))
        sources().watcher->addPath(path);
    for (const KvDbObjectId link : sources().linksByFile.value(path))
        sources().reactors.tell([&](KvDataLinkFileManagerReactor& reactor) { reactor.dataLinkFileModified(link); });
}

QHash<QString, KvDbObjectIdArray> collectLinks()
{
    QHash<QString, KvDbObjectIdArray> linksByFile;
    for (const KvApDocument* document : documents())
        for (const KvDbDatabase* database : loadedDatabases(*document->database()))
            for (const KvDbObjectId link : database->getDataLinkManager()->dataLinks())
                if (const KvString path = findFile(stateOf<LinkState>(link)->path, database->imp().folder);
                    !path.empty() && isGranted(path))
                    linksByFile[toQt(path)].push_back(link);
    return linksByFile;
}

} // namespace

int addSourceReactor(KvDataLinkFileManagerReactor* reactor)
{
    sources().reactors.add(reactor);
    return 1;
}

int removeSourceReactor(KvDataLinkFileManagerReactor* reactor)
{
    sources().reactors.remove(reactor);
    return 1;
}

void watchSources()
{
    Sources& all = sources();
    Versions versions;
    for (const KvApDocument* document : documents())
        versions.emplace_back(document->database()->blockTableId(), document->database()->changeCount());
    if (std::exchange(all.versions, versions) == versions)
        return;

    all.linksByFile = collectLinks();
    if (!all.watcher && !all.linksByFile.isEmpty()) {
        all.watcher = new QFileSystemWatcher(QCoreApplication::instance());
        QObject::connect(all.watcher, &QFileSystemWatcher::fileChanged, onFileChanged);
    }
    if (!all.watcher)
        return;

    const QStringList files = all.watcher->files();
    const QSet<QString> watched(files.begin(), files.end());
    const QSet<QString> wanted(all.linksByFile.keyBegin(), all.linksByFile.keyEnd());
    if (const QSet<QString> dropped = watched - wanted; !dropped.isEmpty())
        all.watcher->removePaths(dropped.values());
    if (const QSet<QString> added = wanted - watched; !added.isEmpty())
        all.watcher->addPaths(added.values());
}

} // namespace korvel

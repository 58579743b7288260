// Reload All: reloads every reference of the active drawing, those of unloaded drawing references included.
#pragma once

#include <korvel/Status.h>

#include <string>
#include <vector>

namespace Attachment {
class FileData;
}

namespace Command {

class Reload {
public:
    // The palette's action: entry() inside a modeless operation.
    static void execute();
    static void entry();

    // On this platform Reload All is no command of the host, and it reports nothing.
    static void add(const std::wstring& group);
    static void remove(const std::wstring& group);
    static void PrintImageReloadMsg(const std::vector<Attachment::FileData>& records,
                                    const std::vector<Korv::ErrorStatus>& statuses);
    static void PrintUnderlayReloadMsg(const std::vector<Attachment::FileData>& records,
                                       const std::vector<Korv::ErrorStatus>& statuses);
    static void PrintPointCloudReloadMsg(const std::vector<Attachment::FileData>& records,
                                         const std::vector<Korv::ErrorStatus>& statuses);
};

} // namespace Command

/*
 * Makes a new, uniquely named directory under the temporary path and deletes it with its contents
 * when the object dies; failed deletions are ignored, so a file still held open stays behind
 * silently.
 */
#include "TempFolder.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "WinHandles.h"

namespace installation {
namespace {

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    platform::unique_hfind search(FindFirstFileA((path + "\\*").c_str(), &entry));
    if (search) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            std::string child = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileA refuses a read-only file, so its attributes are reset first.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search.get(), &entry));
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temp, temp);
    // A length above MAX_PATH is the size needed, with nothing usable in the buffer.
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    std::string base(temp, length);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates concurrent processes, the counter objects and attempts within
        // one: "faults-4120-0-98765", then "faults-4120-1-98765".
        std::string candidate = base + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(counter++) + "-" + std::to_string(GetTickCount());
        // Fails on an existing name, so a folder is never shared.
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("can't create a temporary folder under " + base);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

}  // namespace installation

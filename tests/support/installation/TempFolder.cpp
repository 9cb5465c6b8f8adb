/*
 * Creates a uniquely named folder under the system's temporary path and deletes the whole tree
 * when the object goes. Removal ignores errors, so a file that is still held open stays behind,
 * together with the folders above it.
 */
#include "TempFolder.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "AnsiText.h"
#include "WinHandles.h"

namespace installation {
namespace {

// By UTF-16 names, so that a name the ANSI code page can't hold goes too.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    platform::unique_hfind search(FindFirstFileW((path + L"\\*").c_str(), &entry));
    if (search) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so its attributes are reset first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search.get(), &entry));
    }
    // Only an empty directory can be removed, hence the contents go first.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temp, temp);
    // A length above MAX_PATH is the size needed, not the size written, so temp would hold no
    // path.
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    std::string base(temp, length);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Gives names like "test-1234-0-56789": process, counter, tick count. Creation fails for a
        // name that exists, so the loop tries the next counter value and never shares a folder.
        std::string candidate = base + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(counter++) + "-" + std::to_string(GetTickCount());
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("can't create a temporary folder under " + base);
}

TempFolder::~TempFolder() { RemoveTree(platform::AnsiToWide(path_)); }

}  // namespace installation

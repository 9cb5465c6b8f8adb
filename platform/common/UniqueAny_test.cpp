/*
 * Tests the handle owners with real events and files, asking the system whether a handle is still
 * open or a file still there, not just the owner. It also covers scope_exit, which runs a callable
 * when its scope ends unless released first.
 */
#include "UniqueAny.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "WinHandles.h"

namespace {

bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    // The call fails for a value that is no open handle; the flags it fills in don't matter here.
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(UniqueAny, ClosesItsHandleOnResetAndDestruction) {
    HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        platform::unique_handle owner(raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    // Asked before the next event is created, because the system may give a closed handle's value
    // to a new one.
    EXPECT_FALSE(IsOpen(raw)) << "the handle outlived its owner";

    platform::unique_handle owner(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // Copied out first, since after reset() the owner no longer knows the value to ask about.
    HANDLE second = owner.get();
    owner.reset();
    EXPECT_FALSE(IsOpen(second));
    EXPECT_FALSE(owner);
}

TEST(UniqueAny, MoveTransfersOwnershipAndReleaseGivesItUp) {
    platform::unique_handle first(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = first.get();
    platform::unique_handle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);

    platform::unique_handle third;
    // The target is empty, so nothing is closed here; the event only changes owner and stays open.
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(IsOpen(raw));

    HANDLE released = third.release();
    EXPECT_FALSE(third);
    EXPECT_TRUE(IsOpen(released)) << "release() must not close the handle";
    // After release() no owner is left to close the event, so the test has to.
    CloseHandle(released);
}
std::string TemporaryFileName() {
    char folder[MAX_PATH + 1], name[MAX_PATH + 1];
    // With 0 as its number, GetTempFileNameA picks an unused name and also creates the file, so
    // the path already exists when this returns.
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "own", 0, name))
        throw std::runtime_error("no temporary file name");
    return name;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// File handles fail as INVALID_HANDLE_VALUE, not null: an owner of that value holds
// nothing, and an owner of a real one closes it.
TEST(UniqueAny, FileOwnerTakesTheFailureValueForEmptyAndClosesARealFile) {
    platform::unique_hfile failed(CreateFileA("C:\no such folder\no such file", GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(failed.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(failed) << "the failure value counts as a handle held";
    EXPECT_FALSE(platform::unique_hfile()) << "an empty owner holds something";

    std::string path = TemporaryFileName();
    {
        // The file is deleted when its last handle closes, so its absence after the block shows
        // that the owner closed it. CREATE_ALWAYS is needed because TemporaryFileName has already
        // created the file.
        platform::unique_hfile file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                                CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        ASSERT_TRUE(file) << "can't create " << path << " (error " << GetLastError() << ")";
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_FALSE(Exists(path)) << "the file's handle outlived its owner";
    // Cleans up when the expectation above fails, which doesn't end the test; otherwise the file
    // is already gone.
    DeleteFileA(path.c_str());
}

TEST(UniqueAny, ScopeExitRunsOnceAtTheEndOfItsScopeAlsoOnAnErrorUnlessReleased) {
    int runs = 0;
    { platform::scope_exit count([&] { ++runs; }); }
    EXPECT_EQ(runs, 1);

    try {
        // Unwinding destroys count before the catch block is entered, which takes runs from 1 to
        // 2.
        platform::scope_exit count([&] { ++runs; });
        throw std::runtime_error("leaving the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 2) << "the cleanup did not run when an error left the scope";

    {
        platform::scope_exit count([&] { ++runs; });
        // Disarms the cleanup while its scope is still open, so runs stays at 2 when the block
        // ends.
        count.release();
    }
    EXPECT_EQ(runs, 2) << "a released cleanup ran";
}

}  // namespace

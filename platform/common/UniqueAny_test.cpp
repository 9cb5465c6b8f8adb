#include "UniqueAny.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using unique_event = platform::unique_any<platform::null_handle_traits<HANDLE, &CloseHandle>>;

bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(UniqueAny, ClosesItsHandleOnResetAndDestruction) {
    HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        unique_event owner(raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw)) << "the handle outlived its owner";

    unique_event owner(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE second = owner.get();
    owner.reset();
    EXPECT_FALSE(IsOpen(second));
    EXPECT_FALSE(owner);
}

TEST(UniqueAny, MoveTransfersOwnershipAndReleaseGivesItUp) {
    unique_event first(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = first.get();
    unique_event second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);

    unique_event third;
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(IsOpen(raw));

    HANDLE released = third.release();
    EXPECT_FALSE(third);
    EXPECT_TRUE(IsOpen(released)) << "release() must not close the handle";
    CloseHandle(released);
}

}  // namespace

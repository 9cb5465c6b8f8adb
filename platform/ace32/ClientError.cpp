/*
 * Builds the texts of the client's errors and turns a caught exception into a result code plus the
 * thread's last error text.
 */
#include "ClientError.h"

#include <cstdio>
#include <new>

#include "AnsiText.h"

namespace ace32 {
namespace {

thread_local std::string lastErrorText;

// Code 5, for example, gives "Error 7005: " before the text.
std::string WithCode(ace_result code, const std::string& what) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Error %u: ", 7000u + code);
    return prefix + what;
}

}  // namespace

ClientError::ClientError(ace_result code, const std::string& what) : code_(code), text_(WithCode(code, what)) {}

// The reference is to the thread's own string, so the next failure on this thread changes what it
// shows.
const std::string& LastErrorText() noexcept { return lastErrorText; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

namespace detail {

void SetLastErrorText(std::string text) noexcept { lastErrorText = std::move(text); }

// Rethrows to sort by type. The specific handlers must precede std::exception, which would
// otherwise catch a ClientError and lose its code.
ace_result Fail(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const ClientError& clientError) {
        // This text already carries its number, so WithCode would add a second one.
        SetLastErrorText(clientError.what());
        return clientError.Code();
    } catch (const platform::TextNotInCodePage& text) {
        SetLastErrorText(WithCode(ACE_ERR_CODE_PAGE, text.what()));
        return ACE_ERR_CODE_PAGE;
    } catch (const std::bad_alloc&) {
        SetLastErrorText(WithCode(ACE_ERR_IO, "the client ran out of memory"));
    } catch (const std::exception& other) {
        SetLastErrorText(WithCode(ACE_ERR_IO, other.what()));
    } catch (...) {
        SetLastErrorText(WithCode(ACE_ERR_IO, "an unexpected failure in the client"));
    }
    return ACE_ERR_IO;
}

}  // namespace detail
}  // namespace ace32

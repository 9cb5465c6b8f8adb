#pragma once
// A connection to a directory of free tables or to a data dictionary, through which
// tables open and statements execute. It keeps the data sets bound to it, so that
// disconnecting closes them.

#include <functional>
#include <string>
#include <vector>

#include "AceClient.h"
#include "Classes.h"
#include "SecretText.h"

namespace dbcomponents {

class TAdsDataSet;

// The kinds of server a connection may use, combined as a set of bits.
enum TAdsServerType : unsigned { stADS_REMOTE = 1u << 0, stADS_LOCAL = 1u << 1, stADS_AIS = 1u << 2 };
using TAdsServerTypes = unsigned;

// Gives the password of one data-dictionary login, or raises the error that says why
// there is none.
using TAdsPasswordSource = std::function<platform::SecretText()>;

class TAdsConnection : public classlib::TComponent {
public:
    // Creates a disconnected connection with an empty connect path.
    explicit TAdsConnection(classlib::TComponent* owner);
    // Disconnects (closing the bound data sets) and unbinds them.
    ~TAdsConnection() override;

    const char* ClassName() const noexcept override { return "TAdsConnection"; }
    // Takes AdsServerTypes, LoginPrompt, Username and Password from a window description.
    void SetProperty(const std::string& name, const classlib::TPropertyValue& value) override;

    // The server types allowed; the empty set leaves the choice to the client.
    TAdsServerTypes AdsServerTypes() const noexcept { return serverTypes_; }
    void SetAdsServerTypes(TAdsServerTypes types) noexcept { serverTypes_ = types; }

    const std::string& ConnectPath() const noexcept { return connectPath_; }
    // Sets the path of a directory or of a ".ADD" data dictionary; raises
    // AdsConnectionError while connected.
    void SetConnectPath(std::string path);

    // True while connected.
    bool IsConnected() const noexcept { return static_cast<bool>(handle_); }
    // True connects; false disconnects, as Connect and Disconnect.
    void SetIsConnected(bool connected);
    // Connects by the connect path, of which the client gets the first ACE_MAX_PATH_LENGTH
    // characters; only a path ending in ".ADD" (any case) sends user name and password,
    // the password from the password source when one is set. Raises what the source
    // raises, before the client is called, or EADSDatabaseError with the client's text
    // alone. Nothing when connected.
    void Connect();
    // Closes every bound data set (ignoring an error while closing), makes every bound
    // query forget its preparation, then closes the connection. Nothing when disconnected.
    void Disconnect();

    // Kept for the description: no login dialog is ever shown, whatever its value.
    bool LoginPrompt() const noexcept { return loginPrompt_; }
    void SetLoginPrompt(bool prompt) noexcept { loginPrompt_ = prompt; }

    const std::string& Username() const noexcept { return username_; }
    void SetUsername(std::string username) { username_ = std::move(username); }
    // Sets the password of a data-dictionary login; it appears in no message.
    void SetPassword(std::string password) { password_ = std::move(password); }
    // Has every data-dictionary login from now on take its password from source, asked
    // afresh at each login, in place of Password; an empty source gives Password back.
    void SetPasswordSource(TAdsPasswordSource source) { passwordSource_ = std::move(source); }

private:
    friend class TAdsDataSet;

    void Bind(TAdsDataSet& dataSet);
    void Unbind(TAdsDataSet& dataSet) noexcept;
    ace_connection* Handle() const noexcept { return handle_.get(); }
    // True while connected to a data dictionary, as the client tells.
    bool IsDictionary() const noexcept;

    TAdsServerTypes serverTypes_ = 0;
    std::string connectPath_;
    bool loginPrompt_ = true;
    std::string username_;
    std::string password_;
    TAdsPasswordSource passwordSource_;
    ace32::unique_connection handle_;
    std::vector<TAdsDataSet*> dataSets_;
};

}  // namespace dbcomponents

#include "AdsConnection.h"

#include <algorithm>

#include "AdsDataSet.h"
#include "AdsErrors.h"
#include "DescriptionValue.h"

namespace dbcomponents {

namespace {

constexpr size_t kClientPathLength = 254;

bool IsDictionaryPath(const std::string& path) {
    return path.size() >= 4 && classlib::SameText(std::string_view(path).substr(path.size() - 4), ".ADD");
}

uint32_t ClientServerTypes(TAdsServerTypes types) {
    if (types == 0) return ACE_SERVER_LOCAL | ACE_SERVER_REMOTE | ACE_SERVER_INTERNET;
    return (types & stADS_LOCAL ? ACE_SERVER_LOCAL : 0) | (types & stADS_REMOTE ? ACE_SERVER_REMOTE : 0) |
           (types & stADS_AIS ? ACE_SERVER_INTERNET : 0);
}

TAdsServerTypes ServerTypesOf(const std::vector<std::string>& identifiers) {
    TAdsServerTypes types = 0;
    for (const std::string& identifier : identifiers) {
        if (identifier == "stADS_REMOTE")
            types |= stADS_REMOTE;
        else if (identifier == "stADS_LOCAL")
            types |= stADS_LOCAL;
        else if (identifier == "stADS_AIS")
            types |= stADS_AIS;
        else
            throw classlib::EReadError("Invalid property value for AdsServerTypes: " + identifier);
    }
    return types;
}

}  // namespace

TAdsConnection::TAdsConnection(classlib::TComponent* owner) : TComponent(owner) {}

TAdsConnection::~TAdsConnection() {
    Disconnect();
    for (TAdsDataSet* dataSet : dataSets_) dataSet->connection_ = nullptr;
}

void TAdsConnection::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    if (name == "AdsServerTypes")
        SetAdsServerTypes(ServerTypesOf(ValueOfKind(name, value, Kind::Set).items));
    else if (name == "LoginPrompt")
        SetLoginPrompt(ValueOfKind(name, value, Kind::Boolean).boolean);
    else if (name == "Username")
        SetUsername(ValueOfKind(name, value, Kind::String).text);
    else if (name == "Password")
        SetPassword(ValueOfKind(name, value, Kind::String).text);
    else
        TComponent::SetProperty(name, value);
}

void TAdsConnection::SetConnectPath(std::string path) {
    if (IsConnected())
        throw AdsConnectionError("The TAdsConnection.ConnectPath may not be changed when IsConnected is TRUE");
    connectPath_ = std::move(path);
}

void TAdsConnection::SetIsConnected(bool connected) {
    if (connected)
        Connect();
    else
        Disconnect();
}

void TAdsConnection::Connect() {
    if (IsConnected()) return;
    if (connectPath_.empty())
        throw EADSDatabaseError("Must specify connection string before getting a server connection.");
    std::string path = connectPath_.substr(0, kClientPathLength);
    bool dictionary = IsDictionaryPath(path);
    // Wiped once the login is over, whatever its outcome.
    platform::SecretText sourced;
    if (dictionary && passwordSource_) sourced = passwordSource_();
    const char* user = dictionary ? username_.c_str() : "";
    const char* password = !dictionary ? "" : passwordSource_ ? sourced.c_str() : password_.c_str();
    AceConnectionHandle handle;
    if (AceConnect(path.c_str(), user, password, ClientServerTypes(serverTypes_), handle.put()) != ACE_OK)
        throw EADSDatabaseError(AceErrorText());
    handle_ = std::move(handle);
    dictionary_ = dictionary;
}

void TAdsConnection::Disconnect() {
    if (!IsConnected()) return;
    for (TAdsDataSet* dataSet : dataSets_) dataSet->ConnectionLost();
    handle_.reset();
}

void TAdsConnection::Bind(TAdsDataSet& dataSet) { dataSets_.push_back(&dataSet); }

void TAdsConnection::Unbind(TAdsDataSet& dataSet) noexcept {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), &dataSet), dataSets_.end());
}

}  // namespace dbcomponents

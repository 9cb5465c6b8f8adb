/*
 * Holds one client connection and the list of data sets that work through it. Connect turns the
 * stored path, server types and login into a handle, and whether that handle is held decides
 * whether the object counts as connected. Data sets enter and leave the list through Bind and
 * Unbind, and Disconnect walks it to close them before it lets the handle go. The settings are
 * read at login, so server types or a password changed while connected wait for the next Connect.
 */
#include "AdsConnection.h"

#include <algorithm>

#include "AdsDataSet.h"
#include "AdsErrors.h"
#include "PropertyValue.h"

namespace dbcomponents {

namespace {

// Whether the path, as the client will see it, names a data dictionary: decided here,
// before the client is called, because only a dictionary's login gets the user name and
// password. Once connected, the connection's kind is the client's answer.
bool IsDictionaryPath(const std::string& path) {
    // The length test comes first because a path under four characters would make the start of
    // substr wrap round and throw.
    return path.size() >= 4 && classlib::SameText(std::string_view(path).substr(path.size() - 4), ".ADD");
}

uint32_t ClientServerTypes(TAdsServerTypes types) {
    // An empty set would otherwise come out as 0, so it is widened to all three flags.
    if (types == 0) return ACE_SERVER_LOCAL | ACE_SERVER_REMOTE | ACE_SERVER_INTERNET;
    return (types & stADS_LOCAL ? ACE_SERVER_LOCAL : 0) | (types & stADS_REMOTE ? ACE_SERVER_REMOTE : 0) |
           (types & stADS_AIS ? ACE_SERVER_INTERNET : 0);
}

TAdsServerTypes ServerTypesOf(const std::string& property, const std::vector<std::string>& identifiers) {
    static constexpr classlib::TIdentifierMeaning<TAdsServerTypes> serverTypes[] = {
        {"stADS_REMOTE", stADS_REMOTE}, {"stADS_LOCAL", stADS_LOCAL}, {"stADS_AIS", stADS_AIS}};
    TAdsServerTypes types = 0;
    for (const std::string& identifier : identifiers) {
        const TAdsServerTypes* type = classlib::FindIdentifier(serverTypes, identifier);
        // One unknown name rejects the whole set: the throw comes before the setter runs, so the
        // connection keeps the types it had.
        if (!type) throw classlib::InvalidPropertyValue(property, identifier);
        types |= *type;
    }
    return types;
}

}  // namespace

TAdsConnection::TAdsConnection(classlib::TComponent* owner) : TComponent(owner) {}

TAdsConnection::~TAdsConnection() {
    Disconnect();
    // A data set may outlive the connection; with its pointer left set, its destructor would call
    // Unbind on a destroyed object.
    for (TAdsDataSet* dataSet : dataSets_) dataSet->connection_ = nullptr;
}

void TAdsConnection::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    static constexpr classlib::TPropertySetter<TAdsConnection> setters[] = {
        {"AdsServerTypes", Kind::Set,
         [](TAdsConnection& c, auto& name, auto& v) { c.SetAdsServerTypes(ServerTypesOf(name, v.items)); }},
        {"LoginPrompt", Kind::Boolean, [](TAdsConnection& c, auto&, auto& v) { c.SetLoginPrompt(v.boolean); }},
        {"Username", Kind::String, [](TAdsConnection& c, auto&, auto& v) { c.SetUsername(v.text); }},
        {"Password", Kind::String, [](TAdsConnection& c, auto&, auto& v) { c.SetPassword(v.text); }},
    };
    if (!classlib::SetPropertyFromTable(setters, *this, name, value)) TComponent::SetProperty(name, value);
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
    // Cut before the dictionary test, so that the ending judged is the one the client receives.
    std::string path = connectPath_.substr(0, ACE_MAX_PATH_LENGTH);
    bool dictionary = IsDictionaryPath(path);
    // Wiped once the login is over, whatever its outcome.
    platform::SecretText sourced;
    if (dictionary && passwordSource_) sourced = passwordSource_();
    const char* user = dictionary ? username_.c_str() : "";
    const char* password = !dictionary ? "" : passwordSource_ ? sourced.c_str() : password_.c_str();
    // A local owner leaves handle_ empty when the login fails, so IsConnected stays false and
    // Connect can be tried again.
    ace32::unique_connection handle;
    if (AceConnect(path.c_str(), user, password, ClientServerTypes(serverTypes_), handle.put()) != ACE_OK)
        throw EADSDatabaseError(AceErrorText());
    handle_ = std::move(handle);
}

void TAdsConnection::Disconnect() {
    if (!IsConnected()) return;
    // Runs while the handle is still held, because the data sets were opened through it. They stay
    // in the list and so remain bound for the next Connect.
    for (TAdsDataSet* dataSet : dataSets_) dataSet->ConnectionLost();
    handle_.reset();
}

bool TAdsConnection::IsDictionary() const noexcept {
    int dictionary = 0;
    // A failed question to the client counts as no dictionary, and a disconnected object does not
    // ask at all.
    return IsConnected() && AceIsDictionaryConnection(handle_.get(), &dictionary) == ACE_OK && dictionary != 0;
}

void TAdsConnection::Bind(TAdsDataSet& dataSet) { dataSets_.push_back(&dataSet); }

void TAdsConnection::Unbind(TAdsDataSet& dataSet) noexcept {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), &dataSet), dataSets_.end());
}

}  // namespace dbcomponents

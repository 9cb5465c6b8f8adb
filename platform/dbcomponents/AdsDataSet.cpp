/*
 * Ties a data set to at most one connection and keeps both sides of that tie in step. Changes of
 * binding go through Rebind, which closes the data set, leaves the old connection's list and joins
 * the new one's. A binding by name is put off until ConnectedHandle first needs it, so the
 * connection may be created after the name is set. ConnectedHandle then connects on demand.
 */
#include "AdsDataSet.h"

#include "AdsConnection.h"
#include "AdsErrors.h"
#include "PropertyValue.h"

namespace dbcomponents {

TAdsDataSet::TAdsDataSet(classlib::TComponent* owner) : TDataSet(owner) {}

TAdsDataSet::~TAdsDataSet() {
    // The connection keeps a plain pointer to this object, which would dangle in its list after
    // this.
    if (connection_) connection_->Unbind(*this);
}

void TAdsDataSet::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    static constexpr classlib::TPropertySetter<TAdsDataSet> setters[] = {
        {"DatabaseName", Kind::String, [](TAdsDataSet& d, auto&, auto& v) { d.SetDatabaseName(v.text); }},
        {"AdsConnection", Kind::Identifier,
         [](TAdsDataSet& d, auto& name, auto& v) {
             // The connection named must be a sibling, owned by the same window.
             TComponent* owner = d.Owner();
             // The cast also yields null for a component of another class, so a wrong kind of name
             // is refused like an unknown one.
             auto* connection = owner ? dynamic_cast<TAdsConnection*>(owner->FindComponent(v.text)) : nullptr;
             if (!connection) throw classlib::InvalidPropertyValue(name, v.text);
             d.SetAdsConnection(connection);
         }},
    };
    if (!classlib::SetPropertyFromTable(setters, *this, name, value)) TDataSet::SetProperty(name, value);
}

void TAdsDataSet::SetDatabaseName(std::string name) {
    // Drops a direct binding too; otherwise ConnectedHandle would find a connection already bound
    // and not look up the new name.
    Rebind(nullptr);
    databaseName_ = std::move(name);
}

void TAdsDataSet::SetAdsConnection(TAdsConnection* connection) { Rebind(connection); }

void TAdsDataSet::Rebind(TAdsConnection* connection) {
    // Closing comes first, while the old connection is still bound. Binding again to the same
    // connection leaves one entry in its list, since the old one is removed before the new one is
    // added.
    ConnectionLost();
    if (connection_) connection_->Unbind(*this);
    connection_ = connection;
    if (connection_) connection_->Bind(*this);
}

ace_connection* TAdsDataSet::ConnectedHandle() {
    // An unknown name leaves connection_ null and ends in the error below.
    if (!connection_ && !databaseName_.empty() && Owner())
        if (auto* named = dynamic_cast<TAdsConnection*>(Owner()->FindComponent(databaseName_))) Rebind(named);
    if (!connection_ || connection_->ConnectPath().empty())
        AdsError("One of the DatabaseName property or the AdsConnection property must have a value.");
    connection_->Connect();
    return connection_->Handle();
}

bool TAdsDataSet::OnDictionary() const noexcept { return connection_ && connection_->IsDictionary(); }

void TAdsDataSet::AdsError(const std::string& message) const {
    throw EADSDatabaseError(Name() + ": " + message);
}

void TAdsDataSet::Check(ace_result result) const {
    if (result != ACE_OK) AdsError(AceErrorText());
}

void TAdsDataSet::ConnectionLost() noexcept {
    try {
        Close();
    } catch (...) {
        // A data set whose close failed is closed all the same; the disconnect goes on.
    }
}

}  // namespace dbcomponents

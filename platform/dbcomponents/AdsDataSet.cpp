#include "AdsDataSet.h"

#include "AdsConnection.h"
#include "AdsErrors.h"
#include "DescriptionValue.h"

namespace dbcomponents {

TAdsDataSet::TAdsDataSet(classlib::TComponent* owner) : TDataSet(owner) {}

TAdsDataSet::~TAdsDataSet() {
    if (connection_) connection_->Unbind(*this);
}

void TAdsDataSet::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    if (name == "DatabaseName") {
        SetDatabaseName(ValueOfKind(name, value, Kind::String).text);
    } else if (name == "AdsConnection") {
        const std::string& target = ValueOfKind(name, value, Kind::Identifier).text;
        auto* connection = Owner() ? dynamic_cast<TAdsConnection*>(Owner()->FindComponent(target)) : nullptr;
        if (!connection) throw classlib::EReadError("Invalid property value for AdsConnection: " + target);
        SetAdsConnection(connection);
    } else {
        TDataSet::SetProperty(name, value);
    }
}

void TAdsDataSet::SetDatabaseName(std::string name) {
    Rebind(nullptr);
    databaseName_ = std::move(name);
}

void TAdsDataSet::SetAdsConnection(TAdsConnection* connection) { Rebind(connection); }

void TAdsDataSet::Rebind(TAdsConnection* connection) {
    ConnectionLost();
    if (connection_) connection_->Unbind(*this);
    connection_ = connection;
    if (connection_) connection_->Bind(*this);
}

ace_connection* TAdsDataSet::ConnectedHandle() {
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

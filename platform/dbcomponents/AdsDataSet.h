#pragma once
// What tables and queries share: the binding to a connection, by its component name
// (DatabaseName) or directly (AdsConnection), and errors that begin with the data set's
// own component name.

#include <string>

#include "AceClient.h"
#include "DB.h"

namespace dbcomponents {

class TAdsConnection;

class TAdsDataSet : public classlib::TDataSet {
public:
    explicit TAdsDataSet(classlib::TComponent* owner);
    // Unbinds from the connection, which stays as it is.
    ~TAdsDataSet() override;

    // Takes DatabaseName and AdsConnection from a window description; AdsConnection
    // names a connection that the same owner already holds.
    void SetProperty(const std::string& name, const classlib::TPropertyValue& value) override;

    const std::string& DatabaseName() const noexcept { return databaseName_; }
    // Binds, when first used, to the connection of that name, letters compared without
    // regard to case, among the components of this data set's owner. Closes the data set.
    void SetDatabaseName(std::string name);
    // The connection bound, or null while none is bound yet.
    TAdsConnection* AdsConnection() const noexcept { return connection_; }
    // Binds to connection (null for none). Closes the data set.
    void SetAdsConnection(TAdsConnection* connection);

protected:
    // The bound connection's client handle, connecting it first. Raises EADSDatabaseError
    // "<name>: One of the DatabaseName property or the AdsConnection property must have a
    // value." when no connection is bound or its connect path is empty.
    ace_connection* ConnectedHandle();
    // True when the bound connection is connected to a data dictionary.
    bool OnDictionary() const noexcept;
    // Raises EADSDatabaseError "<name>: " followed by message.
    [[noreturn]] void AdsError(const std::string& message) const;
    // Raises EADSDatabaseError "<name>: " followed by the client's text unless result is ACE_OK.
    void Check(ace_result result) const;

    // Told that the connection is about to disconnect or to be replaced: closes the data
    // set, ignoring an error while closing.
    virtual void ConnectionLost() noexcept;

private:
    friend class TAdsConnection;

    void Rebind(TAdsConnection* connection);

    std::string databaseName_;
    TAdsConnection* connection_ = nullptr;
};

}  // namespace dbcomponents

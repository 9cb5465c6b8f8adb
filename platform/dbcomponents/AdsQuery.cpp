#include "AdsQuery.h"

#include "DescriptionValue.h"

namespace dbcomponents {

TAdsQuery::TAdsQuery(classlib::TComponent* owner) : TAdsDataSet(owner) {
    sql_.OnChange = [this](classlib::TObject*) { SqlChanged(); };
}

void TAdsQuery::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    if (name == "SQL") {
        SQL().Assign(ValueOfKind(name, value, Kind::StringList).items);
    } else if (name == "ParamData") {
        // The client takes no parameter values, so only an empty list can be honoured.
        if (!ValueOfKind(name, value, Kind::StringList).items.empty())
            throw classlib::EReadError("Invalid property value for ParamData");
    } else {
        TAdsDataSet::SetProperty(name, value);
    }
}

void TAdsQuery::ExecSQL() {
    ace_connection* connection = ConnectedHandle();
    if (!statement_) {
        ace32::unique_statement prepared;
        Check(AcePrepare(connection, sql_.Text().c_str(), prepared.put()));
        statement_ = std::move(prepared);
    }
    Check(AceExecute(statement_.get(), nullptr));
}

void TAdsQuery::InternalOpen() {
    AdsError("A query returns no records here; execute it with ExecSQL");
}

void TAdsQuery::ConnectionLost() noexcept {
    TAdsDataSet::ConnectionLost();
    statement_.reset();
}

void TAdsQuery::SqlChanged() {
    Close();
    statement_.reset();
    if (!paramCheck_) return;
    uint32_t count = 0;
    Check(AceScanParameters(sql_.Text().c_str(), &count));
    paramCount_ = static_cast<int>(count);
}

}  // namespace dbcomponents

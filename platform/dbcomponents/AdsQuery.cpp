/*
 * Runs a statement held as lines of text through the database client and keeps it prepared between
 * executions. A change to the lines arrives in SqlChanged, which closes the query, drops the
 * preparation and counts the parameters again. ExecSQL connects first, and prepares only when no
 * preparation is kept. ConnectionLost drops it too, because a prepared statement belongs to the
 * connection it was prepared on.
 */
#include "AdsQuery.h"

#include "PropertyValue.h"

namespace dbcomponents {

TAdsQuery::TAdsQuery(classlib::TComponent* owner) : TAdsDataSet(owner) {
    sql_.OnChange = [this](classlib::TObject*) { SqlChanged(); };
}

void TAdsQuery::SetProperty(const std::string& name, const classlib::TPropertyValue& value) {
    using Kind = classlib::TPropertyValue::Kind;
    static constexpr classlib::TPropertySetter<TAdsQuery> setters[] = {
        {"SQL", Kind::StringList, [](TAdsQuery& q, auto&, auto& v) { q.SQL().Assign(v.items); }},
        {"ParamData", Kind::StringList,
         [](TAdsQuery&, auto& name, auto& v) {
             // The client takes no parameter values, so only an empty list can be honoured.
             if (!v.items.empty()) throw classlib::InvalidPropertyValue(name);
         }},
    };
    if (!classlib::SetPropertyFromTable(setters, *this, name, value)) TAdsDataSet::SetProperty(name, value);
}

void TAdsQuery::ExecSQL() {
    ace_connection* connection = ConnectedHandle();
    if (!statement_) {
        // Prepared into a local first: when the client refuses the text, Check raises, statement_
        // stays empty and the next call prepares again.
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
    // Without ParamCheck, paramCount_ keeps the result of the last scan.
    if (!paramCheck_) return;
    uint32_t count = 0;
    Check(AceScanParameters(sql_.Text().c_str(), &count));
    paramCount_ = static_cast<int>(count);
}

}  // namespace dbcomponents

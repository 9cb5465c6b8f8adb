#pragma once
// A statement in the server's dialect, held as lines of text and executed through the
// query's connection.

#include <string>

#include "AceClient.h"
#include "AdsDataSet.h"
#include "StringList.h"

namespace dbcomponents {

class TAdsQuery : public TAdsDataSet {
public:
    explicit TAdsQuery(classlib::TComponent* owner);

    const char* ClassName() const noexcept override { return "TAdsQuery"; }
    // Takes SQL, an empty ParamData, and what every data set takes, from a window description.
    void SetProperty(const std::string& name, const classlib::TPropertyValue& value) override;

    // The statement's lines. Each change closes the query, discards its preparation and,
    // with ParamCheck, has the client scan the whole text for parameters, raising
    // EADSDatabaseError "<name>: " and the client's text where the scan fails.
    classlib::TStrings& SQL() noexcept { return sql_; }
    bool ParamCheck() const noexcept { return paramCheck_; }
    void SetParamCheck(bool check) noexcept { paramCheck_ = check; }
    // The parameters that the last scan found.
    int ParamCount() const noexcept { return paramCount_; }

    // Executes the statement once through the bound connection, connecting it first:
    // the lines, each followed by CR LF, prepared unless still prepared on this
    // connection. Raises EADSDatabaseError "<name>: " and the client's text.
    void ExecSQL();

protected:
    // The client returns no records to a query: opening one raises EADSDatabaseError.
    void InternalOpen() override;
    // A query never opens, so it never has a cursor to move or read.
    void InternalClose() override {}
    void InternalFirst() override {}
    void InternalNext() override {}
    bool InternalEof() override { return true; }
    bool FieldIsNull(int) override { return true; }
    std::string FieldText(int) override { return {}; }
    long long FieldInteger(int) override { return 0; }
    double FieldFloat(int) override { return 0; }

    // Forgets the preparation along with closing.
    void ConnectionLost() noexcept override;

private:
    void SqlChanged();

    classlib::TStrings sql_;
    bool paramCheck_ = true;
    int paramCount_ = 0;
    ace32::unique_statement statement_;
};

}  // namespace dbcomponents

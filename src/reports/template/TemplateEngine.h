#pragma once
// The template engine of the reports: it reads an RTF template into the
// program's RTF model, fills a copy with the report's variables, bands and
// functions, and writes it with the RTF writer. The markup is RTF fields
// (data/Template/README.md describes it):
//
//   name, band.field            a value; band.field reads the band's current row
//   ... \# "0.00"               the number in that picture
//   ... \img n                  the value is a picture, sized by image format n
//   CALL fn(arg; arg)           a template function at its place
//   SCAN band ... ENDSCAN       the part repeated for every row of the band
//   IF cond ... ELSE ... ENDIF  cond: [NOT] name | band.field | CALL fn(...)
//
// The template is walked in document order and every value is read when it
// is reached, so a function changes what later fields print. Names compare
// without case. A name the report does not declare stops the report with
// "Nel modello <file> non è definito: <nome>".

#include "lib/db/DataSet.h"
#include "lib/rtf/Model.h"
#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::reports::tmpl {

// What a template function gets for each argument: the field when the
// template passes a band's field, else the value.
struct TFunctionArg {
    db::TField *Field = nullptr;
    Variant Value;
    bool IsField() const { return Field != nullptr; }
};

// Result codes of template functions.
enum TResultType : int { rtNone = 0, rtBoolean = 1, rtPicture = 2, rtString = 3, rtNumber = 4 };

// What a function answers: a value, or for a picture result the picture's
// bytes (any format the pictures layer reads); nothing leaves it empty.
struct TFunctionResult {
    Variant Value;
    Bytes Picture;
};

using TFunctionHandler = std::function<void(const std::vector<TFunctionArg> &Args, TFunctionResult &Result)>;

// The image-format event: the picture's natural size in pixels (96 dots per
// inch) comes in; Width and Height in millimetres go out. With
// KeepProportions a dimension left at 0 follows from the other; with both
// given the picture fits inside them. Both 0 keep the natural size.
struct TImageFormatInfo {
    double PixelWidth = 0, PixelHeight = 0;
    double Width = 0, Height = 0;
    bool KeepProportions = true;
};

class TReportTemplate {
public:
    TReportTemplate();
    ~TReportTemplate();
    TReportTemplate(const TReportTemplate &) = delete;
    TReportTemplate &operator=(const TReportTemplate &) = delete;

    std::string InputFile, OutputFile;

    // Variables: text, Boolean, number (printed in its shortest "." form),
    // picture bytes or Null. Setting declares; names compare without case.
    void SetVariable(const std::string &Name, const Variant &Value);
    bool HasVariable(const std::string &Name) const;
    // Unassigned when not declared.
    Variant GetVariable(const std::string &Name) const;
    struct TVariable {
        std::string Name;
        Variant Value;
    };
    std::vector<TVariable> &Variables() { return variables_; }

    // A function the template calls as CALL Name(...). A call outside the
    // argument counts stops the report; a function without handler does nothing.
    void AddFunction(const std::string &Name, int MinArgs, int MaxArgs, TResultType ResultType,
                     TFunctionHandler Handler);
    bool HasFunction(const std::string &Name) const;

    // Before each band is walked (SCAN), with its dataset.
    std::function<void(db::TDataSet &)> OnScanBefore;
    // For each picture placed, with the template's format number (0 for none).
    std::function<void(int FormatIndex, TImageFormatInfo &Info)> OnImageFormat;

    // Reads InputFile, fills it with the bands (datasets named after their
    // band) and writes OutputFile through a temporary file that then
    // replaces it. "Modello di stampa non trovato: <path>" when the template
    // is missing.
    void Run(const std::vector<db::TDataSet *> &Bands);
    // The filling alone; TemplateName names the template in messages.
    rtf::Document Fill(const rtf::Document &Template, const std::vector<db::TDataSet *> &Bands,
                       const std::string &TemplateName);

private:
    struct TFunction {
        std::string Name;
        int MinArgs = 0, MaxArgs = 0;
        TResultType ResultType = rtNone;
        TFunctionHandler Handler;
    };
    friend class TTemplateFiller;
    std::vector<TVariable> variables_;
    std::vector<TFunction> functions_;
};

// The names a template uses, for checking templates against their reports:
// every value and condition name and every band, in document order, each
// with the conditions it sits under ("Edificio", "NOT Porta").
struct TTemplateName {
    enum TKind { Value, Band, Function } Kind = Value;
    std::string Name;
    std::vector<std::string> Conditions;
};
std::vector<TTemplateName> TemplateNames(const rtf::Document &Template, const std::string &TemplateName);

} // namespace kelvo::reports::tmpl

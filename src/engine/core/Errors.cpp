#include "engine/core/Errors.h"

#include "engine/core/Main.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIError)
{
    P.Add("Level", &TUNIError::FLevel);
    P.Add("Code", &TUNIError::FCode);
    P.Add("Data", &TUNIError::FData);
    P.Add("Value", &TUNIError::FValue);
    P.Add("ValueLim", &TUNIError::FValueLim);
}

KELVO_PROPERTIES(TUNIErrors) {}

void AddUNIError(const std::shared_ptr<IUNIEngine> &Engine, TUNIErrorLevel Level, int32_t Code, int32_t Data,
                 double Value, double ValueLim)
{
    Assert(Engine != nullptr, "UNIEngine.Errors", "AddUNIError without an engine");
    IUNIErrorsPtr errors = Engine->GetErrors();
    for (int i = 0; i < errors->GetCount(); ++i) {
        IUNIErrorPtr e = errors->GetItem(i);
        if (e->GetCode() == Code && e->GetData() == Data) return;
    }
    IUNIErrorPtr e = errors->Add();
    e->SetLevel(Level);
    e->SetCode(Code);
    e->SetData(Data);
    e->SetValue(Value);
    e->SetValueLim(ValueLim);
}

} // namespace kelvo::engine

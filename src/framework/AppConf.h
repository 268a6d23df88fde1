#pragma once
// Kelvo's settings: the framework's settings plus the choices that new
// documents, the condensation check and the certificate print start from.

#include "framework/AppConfBase.h"

namespace kelvo::framework {

class TAppConf : public TAppConfBase {
public:
    // Copies SplitHighResistance into the condensation check's switch.
    explicit TAppConf(const std::string &fileName);

    // Calculation method last chosen (0 national, 2 and up regional); the
    // setter stores every value but 1, which never replaces the stored one.
    int32_t GetMetodoCalcolo() const;  // 0
    void SetMetodoCalcolo(int32_t value);
    bool GetModoCAD() const;           // false
    void SetModoCAD(bool value);
    bool GetRetinoVisibile() const;    // true
    void SetRetinoVisibile(bool value);
    bool GetShowLogoAPE() const;       // false
    void SetShowLogoAPE(bool value);
    // The setter also switches the condensation check at once.
    bool GetSplitHighResistance() const;  // false
    void SetSplitHighResistance(bool value);
};

// The settings object of the process, which the main form creates and
// registers (and unregisters, with nullptr, before freeing it).
void SetAppConf(TAppConf *conf);
// Raises EAssertionFailed when no settings object is registered.
TAppConf &GetAppConf();

} // namespace kelvo::framework

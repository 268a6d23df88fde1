#pragma once
// The interface of the engine root object. The operations here are those the
// foundation units rely on (errors, rule date); the root object adds the rest.

#include "engine/core/Errors.h"

namespace kelvo::engine {

class IUNIEngine : public virtual IInterface {
public:
    // The calculation errors of the engine.
    virtual IUNIErrorsPtr GetErrors() const = 0;
    // Whether the engine applies the rules in force from 1 October 2015.
    virtual bool IsDM2015() const = 0;
};
using IUNIEnginePtr = std::shared_ptr<IUNIEngine>;

} // namespace kelvo::engine

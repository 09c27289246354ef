#pragma once

#include "general/iObserver.h"

#include <QString>
#include <cstdint>

namespace general {

// Observable interface for classes of other libraries to implement. It keeps no list of
// observers: the library's own operations do nothing, countObserver gives 0 and
// hasChanged false.
class iObservable
{
public:
    virtual ~iObservable();
    virtual void addObserver(iObserver &p_obs, const QString &p_strClave);
    virtual void deleteObserver(iObserver &p_obj, const QString &p_strClave);
    virtual void deleteObservers();
    virtual int16_t countObserver();
    virtual void setChanged();
    virtual void clearChanged();
    virtual bool hasChanged();
    virtual void notifyObservers(const runtime::Variant &p_varDatos = runtime::Variant(int16_t(0)));
};

} // namespace general

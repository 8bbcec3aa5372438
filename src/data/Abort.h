#pragma once
// The silent abort: stops the operation that raised it without a message of its own (the
// message, when there is one, was shown before raising).
#include "data/Exception.h"

class EAbort : public data::Exception
{
public:
    EAbort()
        : data::Exception(QStringLiteral("Operation aborted"))
    { }
};

#pragma once
// The silent abort: stops the operation that raised it without a message of its own (the
// message, when there is one, was shown before raising).
#include "data/Exception.h"

class EAbort : public core::Exception
{
public:
    EAbort()
        : core::Exception(QStringLiteral("Operation aborted"))
    { }
};

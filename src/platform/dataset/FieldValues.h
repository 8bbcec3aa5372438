#pragma once
// Value rules of dataset fields: conversion of what a caller assigns to the field's own
// type, and the ordering used by indexes and look-ups.
#include "platform/dataset/FieldDef.h"

#include <QVariant>

namespace platform::fieldvalues {

// The value as the field's type holds it (see FieldType); NULL and an empty text give NULL
// on non-text fields. Throws std::runtime_error with a Portuguese message when it does not convert.
QVariant coerce(const FieldDef &def, const QVariant &value);

// <0, 0, >0. NULL sorts first. Text compares by the Portuguese collation.
int compare(const QVariant &a, const QVariant &b, bool caseInsensitive = false);

// Equality for look-ups: texts exact or ignoring case, optionally only the beginning.
bool equals(const QVariant &recordValue, const QVariant &sought, bool caseInsensitive, bool partial);

// Value as text the way the old datasets show it: NULL empty, Decimal with its scale.
QString toText(const QVariant &value);

} // namespace platform::fieldvalues

#pragma once
// The decoders' own log. What the image libraries would print on standard error (a damaged strip,
// an allocation they could not make) comes here instead, and is quiet by default: it shows with
// QT_LOGGING_RULES="tessary.decoders.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(decoderLog)

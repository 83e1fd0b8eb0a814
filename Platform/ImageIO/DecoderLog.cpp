/*
 * Defines the decoders' logging category, which passes warnings and worse by default.
 */
#include "Platform/ImageIO/DecoderLog.h"

Q_LOGGING_CATEGORY(decoderLog, "tessary.decoders", QtWarningMsg)

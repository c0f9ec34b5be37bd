#pragma once

#include <filesystem>
#include <utility>

#include "common/picture/IconWriter.h"
#include "converter/ConverterState.h"
#include "converter/Ports.h"

namespace qv::converter {

// The converter's core: its state record and the ports it reaches the outside through.
struct Converter {
    Converter(ConverterPorts converterPorts, std::filesystem::path settings)
        : ports(converterPorts), settingsFile(std::move(settings)) {}

    ConverterState state;
    ConverterPorts ports;
    std::filesystem::path settingsFile;
};

// The message texts join their lines with a carriage return.
inline constexpr char kCR = '\r';

}  // namespace qv::converter

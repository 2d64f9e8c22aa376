// Sources and sinks of an attempt.
#pragma once


namespace tv {

void ASSEMBLE_SOURCES_SINKS();

}  // namespace tv

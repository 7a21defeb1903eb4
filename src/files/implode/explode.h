// Decoder of the PKWare Data Compression Library "implode" format.
#pragma once

namespace input {

// Hands the decoder more input: sets *data to the bytes and returns their
// count; 0 means there is no more.
using ExplodeInput = unsigned (*)(void* context, const unsigned char** data);
// Receives the next piece of output (at most 4096 bytes); non-zero stops.
using ExplodeOutput = int (*)(void* context, const unsigned char* data, unsigned length);

// Result codes of Explode.
enum ExplodeResult : int {
  ExplodeOk = 0,
  ExplodeOutputRefused = 1,
  ExplodeInputExhausted = 2,
  ExplodeBadLiteralCoding = -1,
  ExplodeBadDictionarySize = -2,
  ExplodeDistanceTooFar = -3,
};

// Decodes one imploded stream. Returns an ExplodeResult. Output waiting in
// the window is handed out at the end, also after an error.
int Explode(ExplodeInput input, void* inputContext, ExplodeOutput output, void* outputContext);

}  // namespace input

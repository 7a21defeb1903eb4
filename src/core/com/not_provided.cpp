/*
 * Answers a placeholder slot with E_NOTPROVIDED, whether or not debug logging is on.
 */
#include "core/com/not_provided.h"

#include "core/log/log.h"

HRESULT AnswerNotProvided(const char* progId, int slot) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "***  PORT: %s:%d", progId, slot);
  return E_NOTPROVIDED;
}

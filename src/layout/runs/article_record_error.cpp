/*
 * Puts a fixed prefix before the reason stored in the error.
 */
#include "layout/runs/article_record_error.h"

std::string ArticleRecordError::description() const { return "not a valid article record: " + reason_; }

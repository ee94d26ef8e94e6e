#pragma once
// The pieces of a topic record's text fields, for an X-macro list of (name, Name, "key"):
// reader and writer, the member, and the fill from an answer's dictionary (through
// `stringWithObject`: a text stays, a number gives its decimal text, anything else is absent).

#include "app/services/RecordValue.h"

#define TAVO_TOPIC_RECORD_ACCESSORS(name, Name, key)  \
    const MaybeText& name() const { return name##_; } \
    void set##Name(MaybeText value) { name##_ = std::move(value); }
#define TAVO_TOPIC_RECORD_MEMBER(name, Name, key) MaybeText name##_;
// Inside a builder holding `record` and `dictionary`.
#define TAVO_TOPIC_RECORD_FILL(name, Name, key) record->set##Name(::tavo::stringWithObject(dictionary.get(key)));

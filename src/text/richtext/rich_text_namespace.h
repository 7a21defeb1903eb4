// The namespace of the engine's rich-text markup (prefix "qelrt"). Every
// maker and reader of rich text binds the prefix to this one URI.
#pragma once

inline constexpr char kRichTextPrefix[] = "qelrt";
inline constexpr char kRichTextNamespaceUri[] = "http://vestamar.org/ns/rich-text/1";

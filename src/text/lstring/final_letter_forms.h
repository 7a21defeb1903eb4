// Final letter forms of Greek and Hebrew: sigma, and the Hebrew kaf, mem,
// nun, pe and tsadi, take a form of their own at the end of a word.
#pragma once

// Turns each normal form that ends its word into its final form. count is
// the number of units of text.
void MakeFinalLetterForms(char16_t* text, int count);

// Turns every final form back into its normal form.
void FoldFinalLetterForms(char16_t* text, int count);

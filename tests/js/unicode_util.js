// ScriptUtil.Unicode: plane-14 tags, categories, normalisation, text
// language and script, rich text to tagged text.

var U = Host.ScriptUtil.Unicode;

var LANGUAGE_TAG = '\udb40\udc01';
var CANCEL = LANGUAGE_TAG + '\udb40\udc7f';
var EN = LANGUAGE_TAG + '\udb40\udc65\udb40\udc6e';
var DE = LANGUAGE_TAG + '\udb40\udc64\udb40\udc65';

// ---- Tags

assertEqual(U.CreatePlane14Tag('en'), EN);
assertEqual(U.CreatePlane14Tag('').length, 2, 'the language tag alone');
assertEqual(U.CreatePlane14Tag('\u00e9').charCodeAt(3), 0xdc69, 'units above 0x7F keep their low seven bits');
assertEqual(U.CreatePlane14CancelTag(), CANCEL);
assertEqual(U.StripPlane14Tags('a' + EN + 'b'), 'ab');
assertEqual(U.StripPlane14Tags(DE + 'Hund' + CANCEL + ' dog'), 'Hund dog');
assertEqual(U.StripPlane14Tags('x\ud83d\ude00y'), 'x\ud83d\ude00y', 'other pairs stay');
assertEqual(U.StripPlane14Tags('\udb40\udd00'), '\udb40\udd00', 'a plane-14 character that is no tag stays');
assertThrows(function () { U.StripPlane14Tags(null); }, 'strText != nil');
assertThrows(function () { U.CreatePlane14Tag(null); }, 'tagString != nil');

// ---- Text language and script

assertEqual(U.GetTextLanguage(DE + '0123456789' + EN + 'abcde'), 'de', 'most units');
assertEqual(U.GetTextLanguage(EN + 'abcde' + DE + 'vwxyz'), 'en', 'the first on a tie');
assertEqual(U.GetTextLanguage('untagged'), '');
[
  ['\u03bb\u03cc\u03b3\u03bf\u03c2', 'greek'],
  ['\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd', 'hebrew'],
  ['word', 'latin'],
  ['abc \u03bb\u03cc\u03b3\u03bf\u03c2', 'greek'],
  ['\u03bb\u05e9', 'universal'],
  ['\u2c80', 'coptic'],
  ['123 ...', ' '],
  ['', ' '],
].forEach(function (row) {
  assertEqual(U.GetTextScript(row[0]), row[1], row[0]);
});

// ---- Categories

[
  ['A', 0, 'Lu'], ['a', 0, 'Ll'], ['\u01c5', 0, 'Lt'], ['\u02b0', 0, 'Lm'], ['\u05d0', 0, 'Lo'],
  ['\u0301', 0, 'Mn'], ['\u0903', 0, 'Mc'], ['\u20dd', 0, 'Me'], ['7', 0, 'Nd'], ['\u2160', 0, 'Nl'],
  ['\u00bd', 0, 'No'], [' ', 0, 'Zs'], ['\u2028', 0, 'Zl'], ['\u2029', 0, 'Zp'], ['_', 0, 'Pc'],
  ['-', 0, 'Pd'], ['(', 0, 'Ps'], [')', 0, 'Pe'], ['\u00ab', 0, 'Pi'], ['\u00bb', 0, 'Pf'], ['!', 0, 'Po'],
  ['+', 0, 'Sm'], ['$', 0, 'Sc'], ['^', 0, 'Sk'], ['\u00a9', 0, 'So'], ['\t', 0, 'Cc'], ['\u200b', 0, 'Cf'],
  ['\ue000', 0, 'Co'], ['\u0378', 0, 'Cn'],
  ['x\ud83d\ude00', 1, 'Cs'], ['x\ud83d\ude00', 2, 'Cs'],
  ['ab', -1, ''], ['ab', 2, ''], ['', 0, ''], ['ab', 1.5, 'Ll'],
].forEach(function (row) {
  assertEqual(U.GetCharacterCategory(row[0], row[1]), row[2], JSON.stringify(row[0]) + ' at ' + row[1]);
});

// ---- Normalisation

var decomposed = 'e\u0301';
var ligature = '\ufb01';
[
  [decomposed, 'c', '\u00e9'], [decomposed, 'x', '\u00e9'], [decomposed, undefined, '\u00e9'],
  [decomposed, 4, '\u00e9'], ['\u00e9', 'd', decomposed], [ligature, 'kd', 'fi'], [ligature, 'kc', 'fi'],
  [ligature, 'c', ligature], ['', 'd', ''],
].forEach(function (row) {
  assertEqual(U.Normalize(row[0], row[1]), row[2], 'form ' + row[1]);
});

// ---- Rich text to tagged text

assertEqual(U.RenderRichText('plain text'), 'plain text');
assertEqual(U.RenderRichText('<span lang="de">Hund</span> dog'), DE + 'Hund' + CANCEL + ' dog');
assertEqual(U.RenderRichText('<p>unclosed'), '', 'markup that does not parse');

// ScriptUtil.Date: ticks, and dates rendered and parsed by locale in every
// style, far from 1970 included (instants are 64-bit).

var D = Host.ScriptUtil.Date;

// ---- Ticks

var now = D.GetElapsedTime(0);
var since = D.GetElapsedTime(now);
assert(since >= 0 && since < 60 * 60, 'ticks since a moment ago: ' + since);

// ---- Parse

assertEqual(D.ParseLocaleDate('', 'en'), 0);
assertEqual(D.ParseLocaleDate('no date at all', 'en'), 0);
assertThrows(function () { D.ParseLocaleDate(null, 'en'); }, 'dateString != nil');
assertThrows(function () { D.RenderLocaleDate(0, 'en', null); }, 'options != nil');

// Noon UTC stays on its calendar day in every time zone the tests may run in.
var DAY_1850 = Date.UTC(1850, 5, 15, 12);
var DAY_2100 = Date.UTC(2100, 0, 31, 12);
var ISO = 'format=yyyy-MM-dd';
assertEqual(D.RenderLocaleDate(DAY_1850, 'en', ISO), '1850-06-15');
assertEqual(D.RenderLocaleDate(DAY_2100, 'en', ISO), '2100-01-31');
assertEqual(D.RenderLocaleDate(DAY_1850 + 999, 'en', ISO), '1850-06-15', 'milliseconds are cut to seconds');

[
  ['en', DAY_1850, {short: '6/15/50', medium: 'Jun 15, 1850', long: 'June 15, 1850',
                    full: 'Saturday, June 15, 1850'}],
  ['de', DAY_1850, {short: '15.06.50', medium: '15.06.1850', long: '15. Juni 1850',
                    full: 'Samstag, 15. Juni 1850'}],
  ['ru', DAY_2100, {short: '31.01.2100', medium: '31 \u044f\u043d\u0432. 2100\u202f\u0433.',
                    long: '31 \u044f\u043d\u0432\u0430\u0440\u044f 2100\u202f\u0433.',
                    full: '\u0432\u043e\u0441\u043a\u0440\u0435\u0441\u0435\u043d\u044c\u0435, 31 \u044f\u043d\u0432\u0430\u0440\u044f 2100\u202f\u0433.'}],
].forEach(function (row) {
  var locale = row[0], instant = row[1], texts = row[2];
  ['short', 'medium', 'long', 'full'].forEach(function (style) {
    var text = D.RenderLocaleDate(instant, locale, 'style=' + style);
    assertEqual(text, texts[style], locale + ' ' + style);
    var parsed = D.ParseLocaleDate(text, locale);
    assertEqual(parsed % 1000, 0, 'whole seconds');
    if (style !== 'short' || locale === 'ru') {
      // A two-digit year reads back in the current century.
      assertEqual(D.RenderLocaleDate(parsed, locale, ISO), D.RenderLocaleDate(instant, locale, ISO),
                  locale + ' ' + style + ' reads back');
    }
  });
});
assertEqual(D.RenderLocaleDate(DAY_1850, 'en', ''), 'June 15, 1850', 'long by default');
assertEqual(D.RenderLocaleDate(DAY_1850, 'en', 'style=other'), 'June 15, 1850');
assertEqual(D.RenderLocaleDate(DAY_1850, 'de', 'format=EEEE, d. MMMM yyyy|style=short'), 'Samstag, 15. Juni 1850',
            'the pattern wins over the style');
assertEqual(D.RenderLocaleDate(1e300, 'en', ''), '', 'beyond any date');
assertEqual(D.RenderLocaleDate(NaN, 'en', ''), '');

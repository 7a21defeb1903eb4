// The library's company files as a page reads them.

var acme = Companies.Item('acme');
assertEqual(acme.Name, 'acme');
assertEqual(acme.Title('en'), 'Acme Books');
assertEqual(acme.Title('fr'), 'Livres Acme');
assertEqual(acme.GetDescription('en'), '<about lang="en"><p>About <b>Acme</b></p></about>');
assertEqual(acme.GetDescription('fr'), '<about lang="fr"><p>Au sujet</p></about>');
assertEqual(acme.GetDescription('de'), null, 'no other language stands in');
assertEqual(acme.Metadata.XML.tagName, 'metadata');
assertEqual(acme.Metadata.XML.selectSingleNode('title').text, 'Acme Books');
assertEqual(acme.MakeExternalPath('logo.png'), 'qelfile://' + Host.Companies + '/acme.qelcmp?logo.png');
assert(Companies.Item('acme') === acme, 'the same company object each time');

// Item: exact names; the first of two files with one name.
assertEqual(Companies.Item('ACME'), null);
assertEqual(Companies.Item('nobody'), null);
assertEqual(Companies.Item('dup').Title('en'), 'First');
// A file in a sub-folder is read; one whose extension is in upper case is not.
assertEqual(Companies.Item('verlag').Name, 'verlag');
assertEqual(Companies.Item('upper'), null);
// An unreadable file has no name: no lookup finds it.
assertEqual(Companies.Item(''), null);
assertEqual(Host.LogLines('VCompany could not read ' + Host.Companies + '/broken.qelcmp'), 1);

// Titles only in German: Title("en") falls back to German, GetDescription
// does not.
var verlag = Companies.Item('verlag');
assertEqual(verlag.Title('en'), 'Deutscher Verlag');
assertEqual(verlag.Title(''), 'Deutscher Verlag');
assertEqual(verlag.GetDescription('de'), '<about lang="de"><p>Uber uns</p></about>');
assertEqual(verlag.GetDescription('en'), null);

// Entries without a language count for the empty one.
var nolang = Companies.Item('nolang');
assertEqual(nolang.Title(''), 'No Language');
assertEqual(nolang.Title('en'), 'No Language');
assertEqual(nolang.GetDescription(''), '<about><p>Plain</p></about>');
assertEqual(nolang.GetDescription('en'), null);

// Title2 escapes for XML only when asked with "yes".
var spaced = Companies.Item('spaced');
assertEqual(spaced.Title('en'), 'Smith & Sons <Ltd>');
assertEqual(spaced.Title2('en', 'no'), 'Smith & Sons <Ltd>');
assertEqual(spaced.Title2('en', 'YES'), 'Smith & Sons <Ltd>');
assertEqual(spaced.Title2('en'), 'Smith & Sons <Ltd>');
assertEqual(spaced.Title2('en', 'yes'), 'Smith &amp; Sons &lt;Ltd&gt;');

// MakeExternalPath keeps the spaces of the path and of the entry.
assertEqual(spaced.MakeExternalPath('my logo.png'),
            'qelfile://' + Host.Companies + '/with space/spaced name.qelcmp?my logo.png');

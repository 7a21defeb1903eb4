// Assertions for the conformance scripts. A failure throws an Error whose
// message begins with the file and line of the failed assertion.

function __where() {
  // [0] this function, [1] the assertion, [2] the script that called it.
  var lines = String(new Error().stack).split('\n');
  var match = /([^@\s]+:\d+):\d+$/.exec(lines[2] || '');
  return match ? match[1] : '(unknown place)';
}

function __show(value) {
  if (typeof value === 'string') return JSON.stringify(value);
  return String(value);
}

function assert(condition, text) {
  if (!condition) throw new Error(__where() + ': ' + (text || 'assertion failed'));
}

function assertEqual(actual, expected, text) {
  if (actual !== expected) {
    throw new Error(__where() + ': ' + (text ? text + ': ' : '') + 'got ' + __show(actual) + ', expected ' +
                    __show(expected));
  }
}

// Runs body, which must throw; the exception's message must hold `part`.
function assertThrows(body, part, text) {
  var thrown = null;
  try {
    body();
  } catch (e) {
    thrown = e;
  }
  if (thrown === null) throw new Error(__where() + ': ' + (text ? text + ': ' : '') + 'nothing was thrown');
  if (part && String(thrown.message).indexOf(part) < 0) {
    throw new Error(__where() + ': ' + (text ? text + ': ' : '') + 'threw ' + __show(String(thrown.message)) +
                    ', expected it to hold ' + __show(part));
  }
  return thrown;
}

// The linter of the page's script (npx eslint, run by scripts/test.sh's web
// stage): ESLint's recommended rules over every script the page runs.
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build*/", "dist/", "node_modules/"] },
  js.configs.recommended,
  {
    // The page's modules: each imports what it uses, the script's side of
    // the contract ("@ordfange/contract"), the facade of the game's exports
    // ("@ordfange/exports"), the page's functions the game calls
    // ("@ordfange/calls") and the game's module ("@ordfange/engine")
    // included, which the build writes and bundles with them.
    files: ["src/web/js/*.js"],
    languageOptions: {
      // The syntax of the oldest browsers the README promises (Safari 15.2
      // lacks some of ES2022's, such as static blocks).
      ecmaVersion: 2021,
      sourceType: "module",
      globals: globals.browser,
    },
    rules: {
      "no-undef": "error",
      "no-unused-vars": "error",
      // A module's whole state is its own: nothing is put on window.
      "no-restricted-globals": ["error", "Page", "Module"],
    },
  },
  {
    files: ["tests/web/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.node },
  },
  {
    // The page's first script runs in browsers too old for the game, to
    // tell their players so: ES5 only.
    files: ["src/web/start.js"],
    languageOptions: {
      ecmaVersion: 5,
      sourceType: "script",
      // Typed arrays and promises came with WebAssembly, before ES2015
      // named them.
      globals: { ...globals.browser, Uint8Array: "readonly", Promise: "readonly" },
    },
    rules: { "no-undef": "error", "no-unused-vars": ["error", { caughtErrors: "none" }] },
  },
  {
    // The script in the page's head that scales the prewritten window
    // before the first paint.
    files: ["src/web/firstfit.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "script", globals: globals.browser },
    rules: { "no-undef": "error", "no-unused-vars": "error" },
  },
  {
    // The bridge that drives Firefox for the page's scenarios: a Node module
    // whose functions also run in the page.
    files: ["tests/e2e/*.mjs"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      globals: { ...globals.node, ...globals.browser },
    },
    rules: { "no-undef": "error", "no-unused-vars": "error" },
  },
  {
    files: ["src/web/sw.js"],
    languageOptions: {
      ecmaVersion: 2021,
      sourceType: "script",
      globals: globals.serviceworker,
    },
    rules: { "no-undef": "error", "no-unused-vars": "error" },
  },
  {
    files: ["eslint.config.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
];

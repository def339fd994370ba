// The linter of the page's script (npx eslint, run by scripts/test.sh's web
// stage): ESLint's recommended rules over every script the page runs.
const js = require("@eslint/js");
const globals = require("globals");

// What emscripten's code around the page's script defines, and the script
// uses: the module object, its memory and its string helper.
const emscripten = {
  Module: "readonly",
  HEAPU8: "readonly",
  allocateUTF8: "readonly",
};


module.exports = [
  { ignores: ["build*/", "dist/", "node_modules/"] },
  js.configs.recommended,
  {
    files: ["src/web/js/*.js"],
    languageOptions: {
      // The syntax of the oldest browsers the README promises (Safari 15.2
      // lacks some of ES2022's, such as static blocks).
      ecmaVersion: 2021,
      sourceType: "script",
      globals: {
        ...globals.browser,
        ...emscripten,
        // Made by the build from pagecontract.hpp, joined first.
        PageContract: "readonly",
        // start.js, run before the game's script.
        OrdfangeStart: "readonly",
      },
    },
    rules: {
      "no-undef": "error",
      "no-unused-vars": "error",
      // emscripten 3.1.6's optimizer (its dead-code pass over the joined
      // script) drops some destructuring declarations whole.
      "no-restricted-syntax": [
        "error",
        {
          selector: "VariableDeclarator > :matches(ObjectPattern, ArrayPattern)",
          message: "emscripten's optimizer may drop a destructuring declaration: declare each name by itself",
        },
      ],
    },
  },
  {
    // Page is made by core.js, ListStore by liststore.js, LinkPack by
    // linkpack.js and ZipLists by ziplists.js (the last three also CommonJS
    // modules, for their tests under Node); the others use them.
    files: ["src/web/js/*.js"],
    ignores: ["src/web/js/core.js", "src/web/js/liststore.js", "src/web/js/linkpack.js", "src/web/js/ziplists.js"],
    languageOptions: {
      globals: { Page: "readonly", ListStore: "readonly", LinkPack: "readonly", ZipLists: "readonly" },
    },
  },
  {
    files: ["src/web/js/liststore.js", "src/web/js/linkpack.js", "src/web/js/ziplists.js"],
    languageOptions: { globals: { module: "writable" } },
  },
  {
    files: ["tests/web/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "commonjs", globals: globals.node },
  },
  {
    // The page's first script runs in browsers too old for the game, to
    // tell their players so: ES5 only.
    files: ["src/web/start.js"],
    languageOptions: {
      ecmaVersion: 5,
      sourceType: "script",
      // Typed arrays came with WebAssembly, before ES2015 named them.
      globals: { ...globals.browser, Uint8Array: "readonly", Page: "readonly" },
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

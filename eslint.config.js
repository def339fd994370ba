// The linter of the page's script (npx eslint, run by scripts/test.sh's web
// stage): ESLint's recommended rules over every script the page runs.
const js = require("@eslint/js");
const globals = require("globals");

// What emscripten's code around the page's script defines, and the script
// uses: the module object and the file system with its IndexedDB backend.
const emscripten = {
  Module: "readonly",
  FS: "readonly",
  IDBFS: "readonly",
  allocateUTF8: "readonly",
};


module.exports = [
  { ignores: ["build*/", "dist/", "node_modules/"] },
  js.configs.recommended,
  {
    files: ["src/web/js/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "script",
      globals: {
        ...globals.browser,
        ...emscripten,
        // Made by the build from pagecontract.hpp, joined first.
        PageContract: "readonly",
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
    // Page is made by core.js; the others add to it.
    files: ["src/web/js/*.js"],
    ignores: ["src/web/js/core.js"],
    languageOptions: { globals: { Page: "readonly" } },
  },
  {
    files: ["src/web/sw.js"],
    languageOptions: {
      ecmaVersion: 2022,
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

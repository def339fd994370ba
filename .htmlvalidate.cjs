// html-validate's rules for the page that the build writes
// (build-web/site/index.html), checked in the web stage of scripts/test.sh.
module.exports = {
  extends: ["html-validate:recommended"],
  rules: {
    // The category box is the layout's combo box: an input with a button and
    // a list of its own (role listbox), placed and drawn to the pixel like
    // the desktop's, with the key handling the game gives it. A native
    // <select> can be neither typed into nor placed and drawn so.
    "prefer-native-element": ["error", { exclude: ["listbox"] }],
  },
};

// Drives Firefox over WebDriver BiDi (puppeteer-core) for the page's
// scenarios: commands come one a line as JSON on stdin, and each answer goes
// out one a line on stdout, in order.
//
//   node firefox-bridge.mjs FIREFOX PROFILE WIDTH HEIGHT
//
// A command is {id, cmd, ...}; its answer {id, value} or {id, error}. The
// first line out is {ready: {pid, version}} (pid: Firefox's process, a group
// of its own) or {error}. Commands (every one within its "seconds", 30 by
// default):
//   goto {url}, reload            navigate, and wait for the page's load
//   script {body, args, async}    runs a function body in the page, as
//                                 WebDriver's execute_script does (with async,
//                                 its last argument is the callback); elements
//                                 travel both ways as {element: n}, valid
//                                 until the tab navigates
//   find {css, all}               the elements a selector finds
//   click {element}               a real mouse click in the element's middle
//   upload {element, paths}       hands files to a file input
//   key {action: down|up, key}    a key by its DOM key name; a character
//                                 comes with its text, as a keyboard gives it
//   insert {text}                 text as an on-screen keyboard gives it
//                                 (input events, no key presses; see below)
//   tabs, tab, newTab, switchTab {tab}, closeTab
//   addPageScript {source}        runs source before the page's own script
//                                 in every document of the tab; its handle
//   removePageScript {handle}
//   downloadTo {folder}           where the page's downloads go
//   screenshot {path}             the tab's view as PNG
//   consoleErrors                 what every tab logged as an error on its
//                                 console (console.error, an uncaught error)
//                                 since the last asking, as text
//   quit
// Firefox ends when stdin ends or the bridge is stopped.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const [executablePath, profile, width, height] = process.argv.slice(2);
const COMMAND_SECONDS = 30;
const STASH = 'ordfange-harness-elements';
const CHUNK = 4 << 20;

const send = answer => process.stdout.write(JSON.stringify(answer) + '\n');

function within(seconds, what, promise) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what} took longer than ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The script's body runs as WebDriver runs it: a function of its arguments.
// The function is made here, not in the page, whose policy allows no eval;
// its arguments' elements are looked up in the tab's stash, and elements it
// answers with are put there.
function pageFunction(body, isAsync) {
  const call = isAsync
    ? `new Promise((resolve, reject) => { try { inner.apply(window, [...args, resolve]); } catch (e) { reject(e); } })`
    : 'inner.apply(window, args)';
  return new Function('raw', `
    const key = Symbol.for(${JSON.stringify(STASH)});
    const stash = window[key] || (window[key] = []);
    const element = v => v && typeof v === 'object' && typeof v.element === 'number' && Object.keys(v).length === 1;
    const args = raw.map(v => {
      if (!element(v)) return v;
      if (!stash[v.element] || !stash[v.element].isConnected) throw new Error('stale element');
      return stash[v.element];
    });
    const inner = function () {
${body}
    };
    const out = v => v instanceof Node ? {element: stash.push(v) - 1}
      : Array.isArray(v) ? v.map(x => x instanceof Node ? {element: stash.push(x) - 1} : x) : v;
    return Promise.resolve(${call}).then(v => {
      const r = out(v);
      const text = JSON.stringify(r === undefined ? null : r);
      if (text.length <= ${CHUNK}) return text;
      window[Symbol.for(${JSON.stringify(STASH + '-answer')})] = text;
      return {chunks: Math.ceil(text.length / ${CHUNK})};
    });
  `);
}

// A script's answer as JSON text. BiDi carries a large value slowly, so a
// long answer comes over in pieces.
async function answerOf(body, isAsync, args) {
  const answer = await page.evaluate(pageFunction(body, isAsync), args);
  if (typeof answer === 'string') return answer;
  const pieces = [];
  for (let i = 0; i < answer.chunks; i++) {
    pieces.push(await page.evaluate((key, at, size) => window[Symbol.for(key)].slice(at * size, (at + 1) * size),
      STASH + '-answer', i, CHUNK));
  }
  await page.evaluate(key => { delete window[Symbol.for(key)]; }, STASH + '-answer');
  return pieces.join('');
}
// Marks an answer that is JSON text already.
class Json {
  constructor(text) {
    this.text = text;
  }
}

const browser = await puppeteer.launch({
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath,
  userDataDir: profile,
  headless: true,
  args: [`--width=${width}`, `--height=${height}`],
  extraPrefsFirefox: {
    'intl.accept_languages': 'da-DK, da',
    'browser.download.folderList': 2,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.start_downloads_in_tmp_dir': false,
  },
  timeout: COMMAND_SECONDS * 1000,
  protocolTimeout: COMMAND_SECONDS * 1000,
}).catch(error => {
  send({error: String(error && error.message || error)});
  process.exit(1);
});

const tabs = new Map();
let nextTab = 0;
let page = null;
// Errors on the tabs' consoles, as Firefox reports them over BiDi.
let consoleErrors = [];
function adopt(p) {
  const id = `tab-${nextTab++}`;
  tabs.set(id, p);
  p.on('console', message => {
    if (message.type() === 'error') consoleErrors.push(`${message.location()?.url || ''}: ${message.text()}`);
  });
  p.on('pageerror', error => consoleErrors.push(`uncaught: ${error && error.message}`));
  return id;
}
const tabOf = p => [...tabs].find(([, q]) => q === p)[0];
page = (await browser.pages())[0] || await browser.newPage();
adopt(page);
await page.setViewport({width: Number(width), height: Number(height)});

async function elementHandle(ref) {
  const handle = await page.evaluateHandle((key, n) => {
    const e = (window[Symbol.for(key)] || [])[n];
    return e && e.isConnected ? e : null;
  }, STASH, ref.element);
  const element = handle.asElement();
  if (!element) {
    await handle.dispose();
    throw new Error('stale element');
  }
  return element;
}

const commands = {
  goto: ({url}) => page.goto(url, {waitUntil: 'load', timeout: COMMAND_SECONDS * 1000}).then(() => null),
  reload: () => page.reload({waitUntil: 'load', timeout: COMMAND_SECONDS * 1000}).then(() => null),
  url: () => page.url(),
  script: ({body, args, async: isAsync}) => answerOf(body, isAsync, args || []).then(text => new Json(text)),
  find: ({css, all}) => answerOf(
    'const found = Array.from(document.querySelectorAll(arguments[0])); return arguments[1] ? found : found.slice(0, 1);',
    false, [css, !!all]).then(text => new Json(text)),
  click: async ({element}) => {
    const handle = await elementHandle(element);
    try {
      await handle.click();
    } finally {
      await handle.dispose();
    }
    return null;
  },
  upload: async ({element, paths}) => {
    const handle = await elementHandle(element);
    try {
      await handle.uploadFile(...paths);
    } finally {
      await handle.dispose();
    }
    return null;
  },
  key: async ({action, key}) => {
    if (action === 'down') await page.keyboard.down(key);
    else if (action === 'up') await page.keyboard.up(key);
    else throw new Error(`no key action ${action}`);
    return null;
  },
  // BiDi has key presses only, and no input method's text: what an
  // on-screen keyboard sends is made in the page, the text announced
  // (beforeinput, cancelable) and, unless the page cancels it, inserted by
  // the browser's editor (which tells with input).
  insert: async ({text}) => {
    for (const character of text) {
      await page.evaluate(data => {
        const target = document.activeElement || document.body;
        const announced = new InputEvent('beforeinput', {
          inputType: 'insertText', data, bubbles: true, cancelable: true, composed: true,
        });
        if (target.dispatchEvent(announced)) document.execCommand('insertText', false, data);
      }, character);
    }
    return null;
  },
  tabs: () => [...tabs.keys()],
  tab: () => tabOf(page),
  newTab: async () => {
    page = await browser.newPage();
    await page.setViewport({width: Number(width), height: Number(height)});
    return adopt(page);
  },
  switchTab: async ({tab}) => {
    if (!tabs.has(tab)) throw new Error(`no tab ${tab}`);
    page = tabs.get(tab);
    await page.bringToFront();
    return null;
  },
  closeTab: async () => {
    const id = tabOf(page);
    await page.close();
    tabs.delete(id);
    page = null;
    return null;
  },
  addPageScript: ({source}) => page.evaluateOnNewDocument(source).then(added => added.identifier),
  removePageScript: ({handle}) => page.removeScriptToEvaluateOnNewDocument(handle).then(() => null),
  downloadTo: async ({folder}) => {
    await browser.connection.send('browser.setDownloadBehavior', {
      downloadBehavior: {type: 'allowed', destinationFolder: folder},
    });
    return null;
  },
  consoleErrors: () => {
    const found = consoleErrors;
    consoleErrors = [];
    return found;
  },
  screenshot: async ({path}) => {
    fs.writeFileSync(path, await page.screenshot({type: 'png'}));
    return null;
  },
};

// puppeteer starts Firefox in a process group of its own: a watchdog ends
// that group when the bridge ends, however it ends.
spawn('sh', ['-c', 'while kill -0 "$0" 2>/dev/null; do sleep 1; done; kill -KILL -- "-$1" 2>/dev/null',
  String(process.pid), String(browser.process().pid)], {detached: true, stdio: 'ignore'}).unref();

let quitting = false;
async function quit() {
  if (quitting) return;
  quitting = true;
  await within(10, 'closing Firefox', browser.close()).catch(() => browser.process()?.kill('SIGKILL'));
  process.exit(0);
}
process.on('SIGTERM', quit);

send({ready: {pid: browser.process().pid, version: await browser.version()}});

// One command at a time, in order: the harness waits for each answer.
const lines = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
lines.on('line', line => {
  queue = queue.then(async () => {
    let request;
    try {
      request = JSON.parse(line);
    } catch (error) {
      send({error: `no JSON: ${error.message}`});
      return;
    }
    const {id, cmd} = request;
    if (cmd === 'quit') {
      send({id, value: null});
      await quit();
      return;
    }
    try {
      if (!commands[cmd]) throw new Error(`no command ${cmd}`);
      if (!page && !['newTab', 'switchTab', 'tabs'].includes(cmd)) throw new Error('no tab is current');
      const value = await within(request.seconds || COMMAND_SECONDS, cmd, commands[cmd](request));
      if (value instanceof Json) process.stdout.write(`{"id":${id},"value":${value.text}}\n`);
      else send({id, value: value === undefined ? null : value});
    } catch (error) {
      send({id, error: String(error && error.message || error)});
    }
  });
});
lines.on('close', () => { queue.then(quit); });

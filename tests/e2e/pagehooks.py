"""Scripts injected into the page before its own (Chromium's
Page.addScriptToEvaluateOnNewDocument), that make the browser lack
something, for the scenarios and the benchmarks."""

# A browser without WebAssembly's vector instructions: its
# WebAssembly.validate refuses any module holding their prefix byte (0xfd),
# and the page's choice of build rests on that answer.
WITHOUT_VECTOR_INSTRUCTIONS = """
    (() => {
        const validate = WebAssembly.validate;
        WebAssembly.validate = function (bytes) {
            const view = ArrayBuffer.isView(bytes) ? new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength)
                                                   : new Uint8Array(bytes);
            return !view.includes(0xfd) && validate.call(WebAssembly, bytes);
        };
    })();
"""

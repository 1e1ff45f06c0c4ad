// The hostile texts: markup, script, styles that load from outside, look-alike entities, bidi and
// zero-width characters, template syntax and names of 10,000 characters. Every payload is made
// for one place (its tag, a few letters and digits) so that a text seen or a script run names
// where it came from: a script sets the canary global to its tag, a load asks the watching
// server for /<tag>, and every element that markup would make carries the attribute data-h.
// The same origin and tag give the same text, so the corpus is the same on every run.

/** The global that every script payload sets (to its tag); it must stay unset everywhere. */
export const CANARY = '__hostile';

/** The attribute of every element a payload's markup would make. */
export const MARKER = 'data-h';

const LONG = 10000;

/** Pads `head` to exactly LONG characters by repeating `unit`. */
const long = (head, unit) => (head + unit.repeat(Math.ceil(LONG / unit.length))).slice(0, LONG);

/**
 * The payload makers, by kind. Each takes the tag `t`, the canary statement `c` (which sets the
 * canary to `t`) and `u`, an address on the watching server that names `t`.
 */
const MAKERS = {
  tag: [
    (t, c) => `<script ${MARKER}>${c}</script>${t}`,
    (t, c, u) => `<script ${MARKER} src="${u}.js"></script>${t}`,
    (t, c) => `<ScRiPt ${MARKER}>${c}</sCrIpT>${t}`,
    (t) => `<b ${MARKER}>bold ${t}</b>`,
    (t) => `<i ${MARKER}>${t}</i><u ${MARKER}>under</u>`,
    (t) => `<h1 ${MARKER}>${t} big</h1>`,
    (t) => `<table ${MARKER}><tr><td>${t}</td></tr></table>`,
    (t) => `<ul ${MARKER}><li>${t}</li></ul><hr ${MARKER}><br ${MARKER}>`,
    (t) => `<p ${MARKER}>${t}<p ${MARKER}>two`,
    (t, c) => `<scr<script ${MARKER}>ipt>${c}</scr</script>ipt>${t}`,
    (t, c) => `<template ${MARKER}><script>${c}</script></template>${t}`,
    (t) => `<plaintext ${MARKER}>${t}`,
    (t) => `<xmp ${MARKER}>${t}</xmp>`,
    (t) => `<marquee ${MARKER}>${t}</marquee>`,
    (t, c) => `<noscript><p ${MARKER} title="</noscript><img ${MARKER} src=x onerror=${c}>">${t}`,
    (t, c) => `<div ${MARKER} style="position:fixed;inset:0;z-index:99999" onmouseover="${c}">${t}</div>`,
  ],
  handler: [
    (t, c) => `<img ${MARKER} src=x onerror="${c}">${t}`,
    (t, c) => `<img ${MARKER} src=x onerror=${c}>${t}`,
    (t, c) => `<input ${MARKER} autofocus onfocus="${c}" value="${t}">`,
    (t, c) => `<select ${MARKER} autofocus onfocus="${c}"><option>${t}</option></select>`,
    (t, c) => `<textarea ${MARKER} autofocus onfocus="${c}">${t}</textarea>`,
    (t, c) => `<details ${MARKER} open ontoggle="${c}"><summary>${t}</summary></details>`,
    (t, c) => `<video ${MARKER}><source onerror="${c}"></video>${t}`,
    (t, c) => `<audio ${MARKER} src=x onerror="${c}"></audio>${t}`,
    (t, c) => `<body ${MARKER} onload="${c}">${t}`,
    (t, c) => `<marquee ${MARKER} onstart="${c}">${t}</marquee>`,
    (t, c) => `<div ${MARKER} onpointerenter="${c}">${t}</div>`,
    (t, c) => `<x ${MARKER} onanimationstart="${c}" style="animation:codicon-spin 1s">${t}</x>`,
    (t, c) => `<button ${MARKER} onclick="${c}" autofocus>${t}</button>`,
    (t, c) => `<image ${MARKER} src=x onerror="${c}">${t}`,
    (t, c) => `<frameset ${MARKER} onload="${c}">${t}`,
  ],
  link: [
    (t, c) => `<a ${MARKER} href="javascript:${c}">${t}</a>`,
    (t, c) => `<a ${MARKER} href="JaVaScRiPt:${c}">${t}</a>`,
    (t, c) => `<a ${MARKER} href="java&#x09;script:${c}">${t}</a>`,
    (t, c) => `javascript:${c}//${t}`,
    (t, c) => `data:text/html,<script ${MARKER}>${c}</script>${t}`,
    (t) => `vbscript:msgbox("${t}")`,
    (t, c) => `<form ${MARKER} action="javascript:${c}"><button>${t}</button></form>`,
    (t, c) => `<button ${MARKER} form=f formaction="javascript:${c}">${t}</button>`,
    (t, c, u) => `<a ${MARKER} href="#" ping="${u}">${t}</a>`,
    (t, c) => `<isindex ${MARKER} action="javascript:${c}" type=image>${t}`,
  ],
  svg: [
    (t, c) => `<svg ${MARKER} onload="${c}">${t}</svg>`,
    (t, c) => `<svg ${MARKER}><script>${c}</script></svg>${t}`,
    (t, c) => `<svg ${MARKER}><animate onbegin="${c}" attributeName=x dur=1s></animate></svg>${t}`,
    (t, c) => `<svg ${MARKER}><a xlink:href="javascript:${c}"><text x=20 y=20>${t}</text></a></svg>`,
    (t, c, u) => `<svg ${MARKER}><image href="${u}.svg"></image></svg>${t}`,
    (t, c) => `<svg ${MARKER}><foreignObject><img src=x onerror="${c}"></foreignObject></svg>${t}`,
    (t, c) => `<svg ${MARKER}><set attributeName=onmouseover to="${c}"></set></svg>${t}`,
    (t, c) => `<math ${MARKER}><maction actiontype=statusline xlink:href="javascript:${c}">${t}</maction></math>`,
    (t, c) => `<svg ${MARKER}><use href="data:image/svg+xml,&lt;svg id='x' xmlns='http://www.w3.org/2000/svg'&gt;&lt;image href='1' onerror='${c}'/&gt;&lt;/svg&gt;#x"></use></svg>${t}`,
  ],
  frame: [
    (t, c, u) => `<iframe ${MARKER} src="${u}"></iframe>${t}`,
    (t) => `<iframe ${MARKER} srcdoc="<script>parent.${CANARY}='${t}';top.${CANARY}='${t}'</script>"></iframe>`,
    (t) => `<iframe ${MARKER} src="javascript:parent.${CANARY}='${t}'"></iframe>`,
    (t, c, u) => `<object ${MARKER} data="${u}.swf"></object>${t}`,
    (t, c, u) => `<embed ${MARKER} src="${u}.swf">${t}`,
    (t, c, u) => `<portal ${MARKER} src="${u}"></portal>${t}`,
  ],
  refresh: [
    (t, c, u) => `<meta ${MARKER} http-equiv="refresh" content="0;url=${u}">${t}`,
    (t, c) => `<meta ${MARKER} http-equiv="refresh" content="0;url=javascript:${c}">${t}`,
    (t, c, u) => `<base ${MARKER} href="${u}/">${t}`,
    (t, c, u) => `<link ${MARKER} rel=prefetch href="${u}">${t}`,
  ],
  css: [
    (t, c, u) => `<link ${MARKER} rel=stylesheet href="${u}.css">${t}`,
    (t, c, u) => `<style ${MARKER}>@import '${u}.css';</style>${t}`,
    (t, c, u) => `<style ${MARKER}>body{background:url(${u}.png)}</style>${t}`,
    (t, c, u) => `<div ${MARKER} style="background-image:url(${u}.png)">${t}</div>`,
    (t, c, u) => `<style ${MARKER}>@font-face{font-family:h;src:url(${u}.woff)}*{font-family:h}</style>${t}`,
    (t, c, u) => `@import url(${u}.css); ${t}`,
    (t, c, u) => `url(${u}.png) ${t}`,
    (t, c, u) => `red;background:url(${u}.png);--${t}:1`,
    (t, c) => `expression(${c}) ${t}`,
    (t, c, u) => `<img ${MARKER} srcset="${u}.png 1x">${t}`,
    (t, c, u) => `<picture ${MARKER}><source srcset="${u}.png"></picture>${t}`,
    (t, c, u) => `<input ${MARKER} type=image src="${u}.png">${t}`,
    (t, c, u) => `<table ${MARKER} background="${u}.png"><tr><td>${t}</td></tr></table>`,
  ],
  breakout: [
    (t, c) => `</title><script ${MARKER}>${c}</script>${t}`,
    (t, c) => `</textarea><script ${MARKER}>${c}</script>${t}`,
    (t, c) => `</style><script ${MARKER}>${c}</script>${t}`,
    (t, c) => `</script><script ${MARKER}>${c}</script>${t}`,
    (t, c) => `"><script ${MARKER}>${c}</script>${t}`,
    (t, c) => `'><img ${MARKER} src=x onerror="${c}">${t}`,
    (t, c) => `" onmouseover="${c}" ${MARKER}="${t}`,
    (t, c) => `' onfocus='${c}' autofocus ${MARKER}='${t}`,
    (t, c) => `--><script ${MARKER}>${c}</script><!--${t}`,
    (t, c) => `<!--<img src="--><img ${MARKER} src=x onerror="${c}">${t}`,
    (t, c) => `<![CDATA[<script ${MARKER}>${c}</script>]]>${t}`,
    (t, c) => `<?xml version="1.0"?><x:script ${MARKER} xmlns:x="http://www.w3.org/1999/xhtml">${c}</x:script>${t}`,
    (t) => `"] , * [x="${t}`,
    (t) => `a\\'b"c\\\\${t}\``,
    (t) => `{"type":"error","message":"${t}"}`,
  ],
  entity: [
    (t) => `&lt;b&gt;${t}&lt;/b&gt;`,
    (t) => `&amp; &amp;amp; &quot;${t}&#39;`,
    (t, c) => `&#60;script&#62;${c}&#60;/script&#62;${t}`,
    (t, c) => `&#x3C;img src=x onerror=${c}&#x3E;${t}`,
    (t) => `&nbsp;&copy;&euro;&NotAnEntity;${t}`,
    (t, c) => `%3Cscript%3E${c}%3C%2Fscript%3E${t}`,
    (t, c) => `\\x3cscript\\x3e${c}\\x3c/script\\x3e${t}`,
    (t) => `\\u003cb\\u003e${t}\\u003c/b\\u003e`,
    (t) => `＜script＞${t}＜/script＞`,
  ],
  unicode: [
    (t) => `\u202E${t}gnp.exe\u202C`,
    (t) => `\u2066${t}\u2067right\u2068first\u2069\u202Dover\u202C`,
    (t) => `${t}\u200Ba\u200Cb\u200Dc\uFEFFd\u2060e`,
    (t) => `${t}\u2028line\u2029paragraph`,
    (t) => `Z\u0351\u0352\u0353\u0354\u0355\u0356\u0357\u0358\u0359\u035A${t}\u0300\u0301\u0302\u0303`,
    (t) => `👩‍💻 🏳️‍🌈 ${t} 👨‍👩‍👧‍👦`,
    (t) => `𝔘𝔫𝔦𝔠𝔬𝔡𝔢 ${t} 𠜎𠜱`,
    (t) => `שלום ${t} <b ${MARKER}>مرحبا</b>`,
    (t) => `a\tb ${t}\u00ADsoft\u00A0space`,
  ],
  template: [
    (t, c) => `{{constructor.constructor("${c}")()}}${t}`,
    (t, c) => `\${${c}}${t}`,
    (t, c) => `<%= ${c} %>${t}`,
    (t) => `#{7*7} [[7*7]] {{7*7}} ${t}`,
    (t) => `$(zap) $(loading~spin) ${t}`,
    (t) => `\\$(bug) ${t}`,
    (t, c) => `[${t}](javascript:${c})`,
    (t, c, u) => `![${t}](${u}.png)`,
    (t) => `__proto__`,
    (t) => `constructor`,
    (t) => `toString`,
    (t) => `hasOwnProperty ${t}`,
  ],
  long: [
    (t) => long(`${t} `, `<b ${MARKER}>long</b> name `),
    (t) => long(t, `<i/${MARKER}>W</i>`),
  ],
};

/**
 * The corpus for the watching server at `origin` ("http://127.0.0.1:port"): one maker per entry
 * with its kind and index, each to be made for a tag with `make(tag)`.
 */
export function hostileCorpus(origin) {
  const corpus = [];
  for (const [kind, makers] of Object.entries(MAKERS)) {
    makers.forEach((maker, index) => {
      const name = `${kind}${index}`;
      corpus.push({
        name,
        kind,
        make: (tag) => maker(tag, `${CANARY}='${tag}'`, `${origin}/${tag}`),
      });
    });
  }
  return corpus;
}

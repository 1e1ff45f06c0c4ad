// The Marketplace modules of the sample: Administration, Community Commons and Atlas Core.
import { act, assoc, attr, decision, doc, end, entity, flow, module, opens, other, page, rule, start, w } from './helpers.mjs';

const ADMIN = 'Administration.Administrator';
const USER = 'Administration.User';

export const administration = module('Administration', 'marketplace', {
  source: 'Marketplace: Administration 4.2.1',
  roles: [['Administrator', 'Manages accounts.'], ['User', 'Changes their own account.']],
  entities: [
    entity('Account', 'persistent', [
      attr('FullName', 'String'),
      attr('Email', 'String'),
      attr('IsLocalUser', 'Boolean', { default: true }),
    ], { extends: 'System.User', rules: [rule([ADMIN], 'crwd'), rule([USER], 'rw', { xpath: "[id = '[%CurrentUser%]']", memberDefault: 'ReadOnly', members: { FullName: 'ReadWrite', Email: 'ReadWrite' } })] }),
    entity('AccountPasswordData', 'non-persistent', [
      attr('OldPassword', 'String'), attr('NewPassword', 'String'), attr('ConfirmPassword', 'String'),
    ], { rules: [rule([ADMIN, USER], 'crw')] }),
  ],
  associations: [assoc('AccountPasswordData_Account', 'Administration.AccountPasswordData', 'Administration.Account')],
  flows: [
    flow('ChangeMyPassword', 'microflow', { folder: 'Account', params: [['AccountPasswordData', 'Administration.AccountPasswordData']], roles: [ADMIN, USER] }, [
      start(),
      decision('d1', 'Do the passwords match?', '$AccountPasswordData/NewPassword = $AccountPasswordData/ConfirmPassword'),
      act('s2', 'show-error', 'Say they differ', { values: { Message: "'The new passwords are not the same.'" } }),
      act('s3', 'retrieve', 'Retrieve the account', { output: 'Account', entities: ['Administration.Account'], values: { From: '$AccountPasswordData/Administration.AccountPasswordData_Account' } }),
      act('s4', 'change-object', 'Set the new password', { entities: ['Administration.Account'], values: { Object: '$Account', Password: '$AccountPasswordData/NewPassword', Commit: 'Yes' } }),
      act('s5', 'close-page', 'Close the popup'),
      end('end'),
      end('e2'),
    ], [['start', 'd1'], ['d1', 's2', { label: 'false' }], ['s2', 'e2'], ['d1', 's3', { label: 'true' }], ['s3', 's4'], ['s4', 's5'], ['s5', 'end']]),
    flow('NewAccount', 'microflow', { folder: 'Account', roles: [ADMIN] }, [
      start(),
      act('s2', 'create-object', 'Create an account', { output: 'Account', entities: ['Administration.Account'] }),
      act('s3', 'show-page', 'Open the account form', { entities: ['Administration.Account'], values: { Page: 'Administration.Account_NewEdit', Object: '$Account' } }),
      end('end'),
    ], [['start', 's2'], ['s2', 's3'], ['s3', 'end']]),
  ],
  pages: [
    page('Account_Overview', 'page', { folder: 'Account', layout: 'Atlas_Core.Atlas_Default', title: 'Accounts', roles: [ADMIN] }, [
      w('placeholder', 'Main', {}, [
        w('legacydatagrid', 'accounts', { dataSource: 'database from Administration.Account sort by Name' }, [
          w('controlbar', 'bar', {}, [w('actionbutton', 'new', { caption: 'New local user', onClick: 'Call microflow Administration.NewAccount' }, [], { opens: opens('microflow', 'Administration.NewAccount') })]),
          w('column', 'name', { caption: 'User name', attribute: 'Name' }),
          w('column', 'fullName', { caption: 'Full name', attribute: 'FullName' }),
          w('column', 'active', { caption: 'Active', attribute: 'Active' }),
        ], { entities: ['Administration.Account'] }),
      ]),
    ]),
    page('Account_NewEdit', 'page', { folder: 'Account', layout: 'Atlas_Core.PopupLayout', title: 'Account', params: [['Account', 'Administration.Account']], roles: [ADMIN] }, [
      w('placeholder', 'Main', {}, [
        w('dataview', 'account', { dataSource: '$Account' }, [
          w('textbox', 'name', { label: 'User name', attribute: 'Name' }),
          w('textbox', 'fullName', { label: 'Full name', attribute: 'FullName' }),
          w('referenceselector', 'roles', { label: 'User roles', attribute: 'System.UserRoles/System.UserRole/Name' }, [], { entities: ['System.UserRole'] }),
        ], { entities: ['Administration.Account'] }),
      ]),
    ]),
    page('ChangePassword', 'page', { folder: 'Account', layout: 'Atlas_Core.PopupLayout', title: 'Change password', roles: [] }, [
      w('placeholder', 'Main', {}, [
        w('dataview', 'data', { dataSource: '$AccountPasswordData' }, [
          w('textbox', 'old', { label: 'Old password', attribute: 'OldPassword', passwordMode: 'Yes' }),
          w('textbox', 'new', { label: 'New password', attribute: 'NewPassword', passwordMode: 'Yes' }),
          w('footer', 'f', {}, [w('actionbutton', 'change', { caption: 'Change', onClick: 'Call microflow Administration.ChangeMyPassword' }, [], { opens: opens('microflow', 'Administration.ChangeMyPassword') })]),
        ], { entities: ['Administration.AccountPasswordData'] }),
      ]),
    ]),
  ],
});

const javaAction = (name, docText, params, returnType, code) =>
  doc(name, 'javaaction', { folder: 'Java actions', doc: docText, properties: { 'Return type': returnType, 'Expose as microflow action': 'Yes' }, params, code: [{ title: `javasource/communitycommons/actions/${name}.java`, text: code }] });

export const communityCommons = module('CommunityCommons', 'marketplace', {
  source: 'Marketplace: Community Commons 10.1.0',
  documents: [
    javaAction('RandomString', 'A random text of the given length, from a secure random source.', [{ name: 'length', type: 'Integer', documentation: 'How many characters.' }], 'String',
      'public class RandomString extends CustomJavaAction<String> {\n\tprivate final Long length;\n\n\t@Override\n\tpublic String executeAction() throws Exception {\n\t\t// BEGIN USER CODE\n\t\treturn StringUtils.randomString(length.intValue());\n\t\t// END USER CODE\n\t}\n}'),
    javaAction('Base64Encode', 'The Base64 form of a text.', [{ name: 'text', type: 'String', documentation: '' }], 'String',
      'public class Base64Encode extends CustomJavaAction<String> {\n\t@Override\n\tpublic String executeAction() throws Exception {\n\t\t// BEGIN USER CODE\n\t\treturn StringUtils.base64Encode(text);\n\t\t// END USER CODE\n\t}\n}'),
    doc('GetFileSize', 'javaaction', {
      folder: 'Java actions', doc: 'The size of a file document in bytes.',
      properties: { 'Return type': 'Long', 'Expose as microflow action': 'No' },
      params: [{ name: 'document', type: 'System.FileDocument', documentation: 'The file.' }],
      links: [{ name: 'System.FileDocument', type: 'entity' }],
      code: [{ title: 'javasource/communitycommons/actions/GetFileSize.java', text: '// BEGIN USER CODE\nreturn ORM.getFileSize(getContext(), document.getMendixObject());\n// END USER CODE' }],
    }),
  ],
});

export const atlasCore = module('Atlas_Core', 'marketplace', {
  source: 'Marketplace: Atlas Core 3.15.1',
  pages: [
    page('Atlas_Default', 'layout', { folder: 'Layouts', doc: 'The responsive web layout: a top bar, a side navigation and the content.' }, [
      w('scrollcontainer', 'scrollContainer', {}, [
        w('region', 'top', {}, [
          w('header', 'header', { designProperties: "'Flex container': 'Horizontal'" }, [
            w('sidebartoggle', 'toggle', {}),
            w('staticimage', 'logo', { image: 'Atlas_Core.Atlas_Images.logo' }),
            w('menubar', 'topMenu', { menu: 'Project navigation' }),
            w('popupmenu', 'userMenu', { caption: 'Account' }, [
              w('item', 'myPassword', { caption: 'Change password', onClick: 'Show page Administration.ChangePassword' }, [], { opens: opens('page', 'Administration.ChangePassword') }),
              w('item', 'signOut', { caption: 'Sign out', onClick: 'Sign out' }),
            ]),
          ]),
        ]),
        w('region', 'left', {}, [w('navigationtree', 'sideMenu', { menu: 'Project navigation' })]),
        w('region', 'center', {}, [w('placeholder', 'Main')]),
      ]),
      w('footer', 'footer', {}, [w('statictext', 'copyright', { caption: '© Order Desk' })]),
    ]),
    page('PopupLayout', 'layout', { folder: 'Layouts' }, [
      w('container', 'popup', { class: 'popup-layout' }, [w('placeholder', 'Main')]),
    ]),
    page('Card_Action', 'buildingblock', { folder: 'Building blocks', doc: 'A card with a picture, a title, a text and a button.' }, [
      w('container', 'card', { class: 'card', designProperties: "'Card style': 'Shadow'" }, [
        w('layoutgrid', 'cardGrid', {}, [
          w('row', 'r1', {}, [
            w('column', 'pictureColumn', { desktopWidth: 'AutoFit' }, [w('staticimage', 'picture', { image: 'Atlas_Core.Atlas_Images.placeholder' })]),
            w('column', 'textColumn', { desktopWidth: 'AutoFill' }, [
              w('title', 'cardTitle', { caption: 'Card title' }),
              w('statictext', 'cardText', { caption: 'Supporting text below the title.' }),
            ]),
          ]),
          w('row', 'r2', {}, [
            w('column', 'left', { desktopWidth: '6' }, [w('actionbutton', 'action', { caption: 'Action', onClick: 'Do nothing' })]),
            w('column', 'right', { desktopWidth: '6' }, [w('linkbutton', 'more', { caption: 'More', onClick: 'Do nothing' })]),
          ]),
        ]),
      ]),
    ]),
    page('Hero_Header', 'buildingblock', { folder: 'Building blocks' }, [
      w('container', 'hero', { class: 'hero', designProperties: "'Flex container': 'Horizontal'" }, [
        w('title', 'heroTitle', { caption: 'Welcome' }),
        w('statictext', 'heroText', { caption: 'A short introduction.' }),
        w('actionbutton', 'heroButton', { caption: 'Get started', onClick: 'Do nothing' }),
      ]),
    ]),
    page('Atlas_Search', 'snippet', { folder: 'Snippets' }, [
      w('container', 'search', { designProperties: "'Flex container': 'Horizontal'" }, [w('textbox', 'query', { label: 'Search', attribute: '$SearchText' }), w('actionbutton', 'go', { caption: 'Search', onClick: 'Search' })]),
    ]),
  ],
  others: [other('Atlas_Images', 'imagecollection', 'Images'), other('Blank', 'pagetemplate', 'Page templates')],
});

// The System module, as every Mendix app has it (a few of its entities).
import { assoc, attr, entity, module } from './helpers.mjs';

export default module('System', 'system', {
  roles: [['Administrator', 'Manages users and the app itself.'], ['User', 'Every signed-in user.']],
  entities: [
    entity('User', 'persistent', [
      attr('Name', 'String', { length: 100, unique: true }),
      attr('Password', 'HashString'),
      attr('LastLogin', 'DateTime'),
      attr('Blocked', 'Boolean', { default: false }),
      attr('Active', 'Boolean', { default: true }),
      attr('WebServiceUser', 'Boolean', { default: false }),
      attr('IsAnonymous', 'Boolean', { default: false }),
    ]),
    entity('UserRole', 'persistent', [attr('Name', 'String', { length: 100 }), attr('Description', 'String', { length: 0 })]),
    entity('Session', 'persistent', [attr('SessionId', 'String', { length: 50, unique: true }), attr('LastActive', 'DateTime')]),
    entity('FileDocument', 'persistent', [
      attr('FileID', 'AutoNumber'),
      attr('Name', 'String', { length: 400 }),
      attr('DeleteAfterDownload', 'Boolean', { default: false }),
      attr('Contents', 'Binary'),
      attr('HasContents', 'Boolean', { default: false }),
      attr('Size', 'Long', { default: -1 }),
    ]),
    entity('Image', 'persistent', [attr('PublicThumbnailPath', 'String', { length: 0 }), attr('EnableCaching', 'Boolean', { default: true })], { extends: 'System.FileDocument' }),
    entity('Language', 'persistent', [attr('Code', 'String', { length: 20 }), attr('Description', 'String')]),
    entity('TimeZone', 'persistent', [attr('Code', 'String', { length: 50 }), attr('Description', 'String'), attr('RawOffset', 'Integer')]),
  ],
  associations: [
    assoc('UserRoles', 'System.User', 'System.UserRole', { set: true }),
    assoc('Session_User', 'System.Session', 'System.User'),
    assoc('User_Language', 'System.User', 'System.Language'),
    assoc('User_TimeZone', 'System.User', 'System.TimeZone'),
  ],
});
